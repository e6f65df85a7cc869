// The camera's work in one frame of a level: the zoom's update (the opening snap), the camera's step (shakes,
// zoom, move) and the tracking after all updates, with the camera tracking the selected character, gliding
// toward it, and tracking with seven sustained shakes running (the five sustained presets, two of them twice).
#include <benchmark/benchmark.h>

#include "camera/CameraAPI.h"
#include "camera/CameraTypes.h"
#include "camera/CameraZoom.h"
#include "level/GameLevelManager.h"
#include "platform/core/Engine.h"
#include "platform/core/ExecutionOrder.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/io/Log.h"
#include "platform/math/Quat.h"
#include "platform/render/Camera.h"
#include "player/MechanicManager.h"
#include "player/Tako.h"

namespace {

using namespace tako;

// A level manager that only holds its members.
class BenchLevelManager : public GameLevelManager {
    TAKO_COMPONENT(BenchLevelManager, GameLevelManager)

public:
    void Created() override {}
    void Start() override {}
};

// The level's camera, its level and mechanic managers and the selected character, started by one frame.
struct CameraScene {
    Camera* camera = nullptr;
    CameraAPI* api = nullptr;
    CameraZoom* zoom = nullptr;
    Transform* character = nullptr;

    CameraScene() {
        Log::SetConsoleEnabled(false);
        Engine::Instance().Reset();
        ExecutionOrder::Clear();
        RegisterCameraTypes();
        SceneObject& root = SceneObject::Create("Camera");
        SceneObject& main = SceneObject::Create("Main", &root);
        main.SetTag("MainCamera");
        const Quat rotation = Quat::Euler(35.264f, 45.0f, 0.0f);
        main.GetTransform().SetPositionAndRotation(rotation * Vec3{0.0f, 0.0f, -380.0f}, rotation);
        camera = &main.AddComponent<Camera>();
        camera->SetOrthographicSize(35.0f);
        api = &main.AddComponent<CameraAPI>();

        // Held inactive: only the selection is read.
        SceneObject& mechanicObject = SceneObject::Create("MechanicManager");
        mechanicObject.SetActive(false);
        MechanicManager& mechanic = mechanicObject.AddComponent<MechanicManager>();
        SceneObject& outside = SceneObject::Create("OutsideTako", &mechanicObject);
        Tako& tako = outside.AddComponent<Tako>();
        tako.SetLocation(PlayerSelection::OUTSIDE_PLUM);
        mechanic.SetOutsideTako(&tako);
        mechanic.SetCurrentSelected(&outside);
        character = &outside.GetTransform();

        SceneObject& levelObject = SceneObject::Create("GameLevelManager");
        BenchLevelManager& level = levelObject.AddComponent<BenchLevelManager>();
        level.SetMainCamera(camera);
        level.SetMechanicManager(&mechanic);

        zoom = &main.AddComponent<CameraZoom>();
        for (int i = 0; i < 12; ++i) Engine::Instance().Frame(1.0 / 60.0);  // past the opening snap
    }
    ~CameraScene() { Engine::Instance().Reset(); }

    // One frame of the camera's hooks, in the engine's order.
    void Frame() {
        zoom->Update();
        api->Update();
        zoom->LateUpdate();
    }
    // The character walks a little each frame, back and forth.
    void Walk(int frame) {
        const float x = static_cast<float>(frame % 120 < 60 ? frame % 60 : 60 - frame % 60) * 0.2f;
        character->SetPosition({x, 0.0f, -x});
    }
};

void BM_CameraTracking(benchmark::State& state) {
    CameraScene scene;
    int frame = 0;
    for (auto _ : state) {
        scene.Walk(frame++);
        scene.Frame();
    }
    benchmark::DoNotOptimize(scene.camera->GetTransform().Position());
}
BENCHMARK(BM_CameraTracking);

void BM_CameraGliding(benchmark::State& state) {
    CameraScene scene;
    int frame = 0;
    for (auto _ : state) {
        scene.character->SetPosition(frame++ % 2 == 0 ? Vec3{60.0f, 0.0f, -60.0f} : Vec3{-60.0f, 0.0f, 60.0f});
        scene.zoom->ChangeStateToMoving();
        scene.Frame();
    }
    benchmark::DoNotOptimize(scene.camera->GetTransform().Position());
}
BENCHMARK(BM_CameraGliding);

void BM_CameraTrackingWithSevenShakes(benchmark::State& state) {
    CameraScene scene;
    CameraAPI& api = *scene.api;
    for (CameraAPI::Shake (CameraAPI::*preset)() :
         {&CameraAPI::PresetStartShakeEarthquake, &CameraAPI::PresetStartShakeHandheldCamera,
          &CameraAPI::PresetStartShakeBadTrip, &CameraAPI::PresetStartShakeVibration,
          &CameraAPI::PresetStartShakeRoughDriving, &CameraAPI::PresetStartShakeEarthquake,
          &CameraAPI::PresetStartShakeVibration}) {
        (api.*preset)();
    }
    int frame = 0;
    for (auto _ : state) {
        scene.Walk(frame++);
        scene.Frame();
    }
    benchmark::DoNotOptimize(api.posAddShake);
    state.counters["shakes"] = static_cast<double>(api.Shakes().size());
}
BENCHMARK(BM_CameraTrackingWithSevenShakes);

}  // namespace
