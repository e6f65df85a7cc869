#pragma once

// The characters' fixture with what the completion sequences drive: the shared action queue and the mechanic
// manager's runner, the level-complete screen with its door set, the camera's zoom and moves, the end button,
// the mechanic manager's sounds, and a level manager that records when the next level is asked for.

#include <memory>
#include <string>
#include <vector>

#include "audio/SoundEvent_PlaySound.h"
#include "camera/CameraAPI.h"
#include "camera/CameraZoom.h"
#include "level/ActionSequenceRunner.h"
#include "level/GameLevelManager.h"
#include "level/LevelComplete.h"
#include "level/LevelData.h"
#include "platform/core/Time.h"
#include "puzzle/EndButton.h"
#include "tests/player/TakoFixture.h"
#include "tests/support/SoundRig.h"

namespace tako::test {

// Records NextLevel() instead of changing the scene; takes its members from the fixture's level manager.
class RecordingLevelManager : public GameLevelManager {
    TAKO_COMPONENT(RecordingLevelManager, GameLevelManager)

public:
    void Created() override {}
    void Start() override {}
    void NextLevel() override { nextLevelTimes.push_back(Time::Now()); }

    std::vector<double> nextLevelTimes;
};

class LevelEndFixture : public TakoFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // The outside character stands on "Top(0,0,0)" of a row of three cubes (one room inside), after one frame.
    void Start();

    Node& At(const std::string& name) const { return _world->At(name); }
    // Frames of `dt` until the next level is asked for (at most `limit` seconds); the time it took.
    double RunUntilNextLevel(double since, double limit = 20.0, double dt = 0.01);

    RecordingLevelManager& Recorder() const { return *_recorder; }
    LevelComplete& Screen() const { return *_screen; }
    Animator& DoorSet() const { return *_doorSet; }
    Animator& ScreenAnimator() const { return *_screenAnimator; }
    EndButton& Button() const { return *_button; }
    Animator& ButtonAnimator() const { return *_buttonAnimator; }
    CameraZoom& Zoom() const { return *_zoom; }
    CameraAPI& CameraMoves() const { return *_cameraApi; }
    // How often the mechanic manager's sound for that event type was heard.
    static int MechanicSoundStarts(SoundEvent::EventType type);
    // How often the end button's own sound (its Sound1) was heard.
    static int ButtonSoundStarts() { return testing::SoundRig::Starts("buttonSound1"); }
    ParticleSystem& Particle(int i) const { return *_particles.at(static_cast<std::size_t>(i)); }
    ActionSequenceRunner& Runner() const { return *_runner; }

    // An effector owned by the fixture.
    template <class T>
    T& Make(std::string name, std::vector<PlayerSelection> exceptions = {}) {
        auto effector = std::make_unique<T>(std::move(name), 0, std::move(exceptions));
        T& ref = *effector;
        _owned.push_back(std::move(effector));
        return ref;
    }

    BuiltWorld* _world = nullptr;
    BuiltWorld* _room = nullptr;

private:
    RecordingLevelManager* _recorder = nullptr;
    LevelComplete* _screen = nullptr;
    Animator* _doorSet = nullptr;
    Animator* _screenAnimator = nullptr;
    EndButton* _button = nullptr;
    Animator* _buttonAnimator = nullptr;
    CameraZoom* _zoom = nullptr;
    CameraAPI* _cameraApi = nullptr;
    ActionSequenceRunner* _runner = nullptr;
    std::unique_ptr<testing::SoundRig> _sounds;
    std::vector<ParticleSystem*> _particles;
    std::vector<std::unique_ptr<NodeEffectorSO>> _owned;
};

// An animator whose controller has the given bool parameters and states (the first state is the default).
Animator& AddAnimator(SceneObject& object, const std::vector<std::string>& bools,
                      const std::vector<std::string>& states);

}  // namespace tako::test
