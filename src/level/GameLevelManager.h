#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Vec3.h"
#include "platform/render/Camera.h"
#include "player/MechanicManager.h"
#include "player/PlayerInput.h"
#include "player/PlayerSelection.h"
#include "player/Slider.h"
#include "player/Tako.h"

namespace tako {

class CubeManager;
class LevelAsset;

// The level's holder of its managers, as far as the world model uses it: the two cube managers, the main
// camera, the slider, the mechanic manager, the input and the level's effector list, and the cube manager of
// the selected character's world. Finding the members by their scene paths, the level records and the
// scene-changing operations belong to the level module and are not built here yet; the members are set by
// whoever builds the level (the world test fixture does).
class GameLevelManager : public Component {
    TAKO_COMPONENT(GameLevelManager, Component)

public:
    // Displacement between the two worlds' maps.
    static inline const Vec3 MapOffset{200.0f, -200.0f, 200.0f};

    CubeManager* InsideCubeManager() const { return _insideCubeManager.Get(); }
    void SetInsideCubeManager(Ref<CubeManager> manager) { _insideCubeManager = manager; }
    CubeManager* OutsideCubeManager() const { return _outsideCubeManager.Get(); }
    void SetOutsideCubeManager(Ref<CubeManager> manager) { _outsideCubeManager = manager; }
    Camera* MainCamera() const { return _mainCamera.Get(); }
    void SetMainCamera(Camera* camera) { _mainCamera = camera; }
    tako::Slider* Slider() const { return _slider.Get(); }
    void SetSlider(tako::Slider* slider) { _slider = slider; }
    tako::MechanicManager* MechanicManager() const { return _mechanicManager.Get(); }
    void SetMechanicManager(tako::MechanicManager* manager) { _mechanicManager = manager; }
    tako::LevelAsset* LevelAsset() const { return _levelAsset.Get(); }
    void SetLevelAsset(Ref<tako::LevelAsset> asset) { _levelAsset = asset; }
    tako::PlayerInput* PlayerInput() const { return _playerInput.Get(); }
    void SetPlayerInput(tako::PlayerInput* input) { _playerInput = input; }

    // The inside cube manager while the selected character is in the inside world, else the outside one.
    CubeManager* CurrentCubeManager() const {
        tako::MechanicManager* mechanic = _mechanicManager.Get();
        Tako* selected = mechanic != nullptr ? mechanic->SelectedTako() : nullptr;
        if (selected != nullptr && selected->Location() == PlayerSelection::INSIDE_PLUM) {
            return _insideCubeManager.Get();
        }
        return _outsideCubeManager.Get();
    }

private:
    Ref<CubeManager> _insideCubeManager;
    Ref<CubeManager> _outsideCubeManager;
    Ref<Camera> _mainCamera;
    Ref<tako::Slider> _slider;
    Ref<tako::MechanicManager> _mechanicManager;
    Ref<tako::LevelAsset> _levelAsset;
    Ref<tako::PlayerInput> _playerInput;
};

}  // namespace tako
