/*
 * Builds the scene in which level completion is tested and offers helpers to run it. SetUp puts
 * together two worlds, the completion screen, the camera parts, the end button and the sounds,
 * then gives the mechanic manager a level manager that only records requests for the next level.
 * Start places the outside character, and RunUntilNextLevel steps frames until such a request is
 * recorded.
 */
#include "tests/puzzle/LevelEndFixture.h"

#include "level/ActionSequencer.h"
#include "platform/anim/AnimatorController.h"
#include "platform/core/Time.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/ParticleSystem.h"
#include "platform/ui/CanvasGroup.h"
#include "puzzle/PuzzleTypes.h"

namespace tako::test {

// No transitions are added, so the states serve as named targets to be played directly.
Animator& AddAnimator(SceneObject& object, const std::vector<std::string>& bools,
                      const std::vector<std::string>& states) {
    auto controller = std::make_shared<AnimatorController>(object.Name());
    for (const std::string& name : bools) {
        controller->AddParameter({name, AnimatorParameterKind::Bool});
    }
    for (std::size_t i = 0; i < states.size(); ++i) {
        const int index = controller->AddState({states[i]});
        // AddState returns the index of the new state, and the first one listed becomes the
        // default.
        if (i == 0) controller->SetDefaultState(index);
    }
    Animator& animator = object.AddComponent<Animator>();
    animator.SetController(controller);
    return animator;
}

void LevelEndFixture::SetUp() {
    TakoFixture::SetUp();
    RegisterPuzzleTypes();
    _world = &BuildOutside(Grid({{"###"}}));
    _room = &BuildInside(Grid({{"#"}}));
    AddCubeManager(*_world);
    AddCubeManager(*_room);

    SceneObject::Create("ActionSequencer").AddComponent<ActionSequencer>();
    SceneObject& mechanic = Mechanic().Owner();
    _runner = &mechanic.AddComponent<ActionSequenceRunner>();
    _sounds = std::make_unique<testing::SoundRig>(std::vector<std::string>{"PlayerSwipe", "TriggerExit", "CollisionEnter", "buttonSound1"});
    for (SoundEvent::EventType type : {SoundEvent::EventType::PlayerSwipe, SoundEvent::EventType::TriggerExit,
                                       SoundEvent::EventType::CollisionEnter}) {
        // Each sound takes the name of its event type, the same lookup that MechanicSoundStarts
        // uses to count it.
        _sounds->AddPlayer(mechanic, type, SoundEventTypeNames()[static_cast<std::size_t>(type)]);
    }

    SceneObject& ui = SceneObject::Create("UIManager");
    SceneObject& screen = SceneObject::Create("LevelComplete", &ui);
    // Kept inactive until its child and components are in place, then switched on below, so
    // activation finds the complete screen.
    screen.SetActive(false);
    screen.AddComponent<CanvasGroup>();
    _screenAnimator = &AddAnimator(screen, {}, {"Hidden", "OnLevelCompleteScreenFader001", "fadeout"});
    SceneObject& doorSet = SceneObject::Create("DoorSet", &screen);
    _doorSet = &AddAnimator(doorSet, {},
                            {"Closed", "OnLevelCompleteShowDoor001", "OnLevelCompleteHideDoor001",
                             "OnLevelCompleteShowLightDoor001", "OnLevelCompleteOpenDoor001"});
    _screen = &screen.AddComponent<LevelComplete>();
    screen.SetActive(true);

    SceneObject& camera = MainCamera().Owner();
    _cameraApi = &camera.AddComponent<CameraAPI>();
    _zoom = &camera.AddComponent<CameraZoom>();
    _zoom->ZoomOnStart = false;
    // The target equals the camera's present size, so the zoom has no distance to cover until a
    // test changes it.
    _zoom->ZoomToSize = MainCamera().OrthographicSize();

    SceneObject& buttonObject = SceneObject::Create("EndButton", &SceneObject::Find("MapManager")->GetTransform().Owner());
    _buttonAnimator = &AddAnimator(buttonObject, {"isLock", "isSpin"}, {"Idle"});
    buttonObject.AddComponent<BoxCollider>().SetSize({1.0f, 1.0f, 1.0f});
    _button = &buttonObject.AddComponent<EndButton>();
    for (int i = 0; i < 2; ++i) {
        SceneObject& particles = SceneObject::Create("Particles", &buttonObject);
        // The object is inactive while the system is added, so playOnAwake can be turned off
        // before activation would start it.
        particles.SetActive(false);
        ParticleSystem& system = particles.AddComponent<ParticleSystem>();
        system.Main().playOnAwake = false;
        particles.SetActive(true);
        _particles.push_back(&system);
        // Both lists are filled in the same order, so Particle(i) is the button's entry i.
        _button->Particles.emplace_back(_particles.back());
    }
    _sounds->AddDirect(buttonObject, {{SoundEventDirect::EventType::Sound1, "buttonSound1"}});

    SceneObject& recorder = SceneObject::Create("RecordingLevel");
    _recorder = &recorder.AddComponent<RecordingLevelManager>();
    // The recorder looks nothing up by itself, so it receives the same members that the fixture's
    // own level uses.
    _recorder->SetMainCamera(&MainCamera());
    _recorder->SetSlider(&TheSlider());
    _recorder->SetMechanicManager(&Mechanic());
    _recorder->SetPlayerInput(&Input());
    _recorder->SetLevelData(Level().LevelData());
    _recorder->SetEndButton(_button);
    _recorder->SetInsideCubeManager(Level().InsideCubeManager());
    _recorder->SetOutsideCubeManager(Level().OutsideCubeManager());
    Mechanic().SetLevelManager(_recorder);
}

// The base is torn down first, while the sound rig and the owned effectors still exist; they are
// released afterwards.
void LevelEndFixture::TearDown() {
    TakoFixture::TearDown();
    _sounds.reset();
    _particles.clear();
    _owned.clear();
}

void LevelEndFixture::Start() {
    PlaceOn(Outside(), At("Top(0,0,0)"));
    Frames(1);
    // A failure here returns from Start only, not from the test that called it.
    ASSERT_EQ(Mechanic().SelectedTako(), &Outside());
    // Set again after the frame, so the recorder is in place whatever that frame did.
    Mechanic().SetLevelManager(_recorder);
}

// The time comes from the recorded call, not from when the loop ends: since = 2.0 and a request at
// 5.5 give 3.5. Without a request before the limit the result is -1.0, and an earlier recorded
// request ends the loop at once.
double LevelEndFixture::RunUntilNextLevel(double since, double limit, double dt) {
    while (Recorder().nextLevelTimes.empty() && Time::Now() - since < limit) {
        Frames(1, dt);
    }
    return Recorder().nextLevelTimes.empty() ? -1.0 : Recorder().nextLevelTimes.front() - since;
}

int LevelEndFixture::MechanicSoundStarts(SoundEvent::EventType type) {
    return testing::SoundRig::Starts(SoundEventTypeNames()[static_cast<std::size_t>(type)]);
}

}  // namespace tako::test
