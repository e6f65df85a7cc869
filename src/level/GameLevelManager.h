#pragma once

#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Vec3.h"
#include "platform/render/Camera.h"
#include "startup/LevelManager.h"

namespace tako {

class CubeManager;
class EventObjectSequencer;
class LevelAsset;
class LevelData;
class MechanicManager;
class PlayerInput;
class Slider;

// The level's holder of its managers, on the scene object "GameLevelManager": it finds every manager of the
// level by its scene path when created and every other component reaches them through it; it plays the
// level's opening sequence and records the next level as reached when the level is completed.
//
// The obstacle managers are held as plain components (callers take the interface they need: the scripted
// events IEventObstacleManager); the user-interface manager, whose class is not built yet, and the end button
// are found by their registered type name and held as plain components too. The setters are for tests and for code that builds
// a level by hand.
class GameLevelManager : public LevelManager {
    TAKO_COMPONENT(GameLevelManager, LevelManager)

public:
    // Displacement between the two worlds' maps.
    static inline const Vec3 MapOffset{200.0f, -200.0f, 200.0f};

    // Authored only; nothing reads them.
    int CurrentLevel = 0;
    int CurrentChapter = 0;
    int CurrentSubLevels = 0;
    int TotalSubLevels = 0;

    // The base's creation step, then every member looked up; each missing one is reported.
    void Created() override { CreateGameLevelManager(); }
    // The opening sequence (input closed while the scene's entry transition plays).
    void Start() override { StartOpeningSequence(); }

    // Records the next level as reached and raises the level index for the following NextLevel().
    void UnlockNextLevel();
    // The first event sequencer whose object has that name, or null.
    EventObjectSequencer* GetEventObjectSequencer(std::string_view name) const;

    CubeManager* InsideCubeManager() const { return _insideCubeManager.Get(); }
    void SetInsideCubeManager(Ref<CubeManager> manager) { _insideCubeManager = manager; }
    CubeManager* OutsideCubeManager() const { return _outsideCubeManager.Get(); }
    void SetOutsideCubeManager(Ref<CubeManager> manager) { _outsideCubeManager = manager; }
    Component* InsideObstacleManager() const { return _insideObstacleManager.Get(); }
    void SetInsideObstacleManager(Component* manager) { _insideObstacleManager = manager; }
    Component* OutsideObstacleManager() const { return _outsideObstacleManager.Get(); }
    void SetOutsideObstacleManager(Component* manager) { _outsideObstacleManager = manager; }
    Camera* MainCamera() const { return _mainCamera.Get(); }
    void SetMainCamera(Camera* camera) { _mainCamera = camera; }
    tako::Slider* Slider() const { return _slider.Get(); }
    void SetSlider(tako::Slider* slider);
    tako::MechanicManager* MechanicManager() const { return _mechanicManager.Get(); }
    void SetMechanicManager(tako::MechanicManager* manager);
    tako::LevelAsset* LevelAsset() const { return _levelAsset.Get(); }
    void SetLevelAsset(Ref<tako::LevelAsset> asset) { _levelAsset = asset; }
    Component* UIManager() const { return _uiManager.Get(); }
    void SetUIManager(Component* manager) { _uiManager = manager; }
    tako::PlayerInput* PlayerInput() const { return _playerInput.Get(); }
    void SetPlayerInput(tako::PlayerInput* input);
    tako::LevelData* LevelData() const { return _levelData.Get(); }
    void SetLevelData(Ref<tako::LevelData> data) { _levelData = data; }
    Component* EndButton() const { return _endButton.Get(); }
    void SetEndButton(Component* button) { _endButton = button; }
    const std::vector<Ref<Component>>& EventObjectSequencers() const { return _eventObjectSequencer; }
    const std::vector<Ref<Component>>& InsideEventTriggers() const { return _insideEventTriggers; }
    void SetInsideEventTriggers(std::vector<Ref<Component>> triggers) { _insideEventTriggers = std::move(triggers); }
    const std::vector<Ref<Component>>& OutsideEventTriggers() const { return _outsideEventTriggers; }
    void SetOutsideEventTriggers(std::vector<Ref<Component>> triggers) {
        _outsideEventTriggers = std::move(triggers);
    }

    bool StartAfterScreenWipe() const { return _startAfterScreenWipe; }
    void SetStartAfterScreenWipe(bool start) { _startAfterScreenWipe = start; }
    bool EnableInputLogger() const { return _enableInputLogger; }
    // Read when created: set it before the object is activated.
    void SetEnableInputLogger(bool enable) { _enableInputLogger = enable; }

    // The inside member while the selected character is in the inside world, else the outside one.
    bool IsInsideSelected() const;
    CubeManager* CurrentCubeManager() const {
        return IsInsideSelected() ? _insideCubeManager.Get() : _outsideCubeManager.Get();
    }
    Component* CurrentObstacleManager() const {
        return IsInsideSelected() ? _insideObstacleManager.Get() : _outsideObstacleManager.Get();
    }
    const std::vector<Ref<Component>>& CurrentEventTriggers() const {
        return IsInsideSelected() ? _insideEventTriggers : _outsideEventTriggers;
    }

    static void Fields(FieldList<GameLevelManager>& f);

private:
    void CreateGameLevelManager();
    void FindMembers();
    tako::PlayerInput* FindPlayerInput() const;
    void StartOpeningSequence();

    bool _startAfterScreenWipe = true;
    bool _enableInputLogger = false;
    Ref<CubeManager> _insideCubeManager;
    Ref<CubeManager> _outsideCubeManager;
    Ref<Component> _insideObstacleManager;
    Ref<Component> _outsideObstacleManager;
    Ref<Camera> _mainCamera;
    Ref<tako::Slider> _slider;
    Ref<tako::MechanicManager> _mechanicManager;
    Ref<tako::LevelAsset> _levelAsset;
    Ref<Component> _uiManager;
    Ref<tako::PlayerInput> _playerInput;
    Ref<tako::LevelData> _levelData;
    Ref<Component> _endButton;
    std::vector<Ref<Component>> _eventObjectSequencer;
    std::vector<Ref<Component>> _insideEventTriggers;
    std::vector<Ref<Component>> _outsideEventTriggers;
    // The input gates as they were when the opening sequence began.
    bool _savedCanSwipe = true;
    bool _savedCanTap = true;
};

}  // namespace tako
