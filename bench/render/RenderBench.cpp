/*
 * Times two steps of rendering on generated scenes: building the main camera's view into a reused
 * CameraView, and advancing a filled particle system by one frame. Each benchmark first constructs
 * a World, which registers the types, resets the engine singleton and fills it; its destructor
 * resets the engine again, so no scene leaks into the next benchmark. The benchmark argument is
 * the number of pieces or of particles.
 */
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "platform/core/CoreTypes.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/RenderTypes.h"

namespace tako {
namespace {

// A level-sized world: `count` cubes and spheres with two material slots, a third of them with a
// colour block (the node markers), half of the materials transparent.
struct World {
    explicit World(int count) {
        RegisterCoreTypes();
        RegisterRenderTypes();
        Engine::Instance().Reset();
        SceneObject& cam = SceneObject::Create("Main");
        cam.SetTag("MainCamera");
        cam.GetTransform().SetRotation(Quat::Euler(35.264f, 45.0f, 0.0f));
        camera = &cam.AddComponent<Camera>();
        for (int i = 0; i < 4; ++i) {
            // Even slots are "Standard" and odd ones "Custom/Transparent". A piece takes slots i %
            // 4 and (i + 1) % 4, so it has one of each.
            materials.push_back(std::make_unique<Material>(i % 2 == 0 ? "Standard" : "Custom/Transparent"));
        }
        MaterialPropertyBlock block;
        block.SetColor("_Color", Color::Green());
        for (int i = 0; i < count; ++i) {
            SceneObject& o = SceneObject::Create("Piece");
            // Rows of 20 along x, 10 apart: piece 45 lands at x = 50, z = 20.
            o.GetTransform().SetPosition({static_cast<float>(i % 20) * 10.0f, 0.0f, static_cast<float>(i / 20) * 10.0f});
            o.AddComponent<MeshFilter>().SetPrimitive(i % 3 == 0 ? "Sphere" : "Cube");
            MeshRenderer& r = o.AddComponent<MeshRenderer>();
            r.SetSharedMaterials({materials[static_cast<std::size_t>(i % 4)].get(),
                                  materials[static_cast<std::size_t>((i + 1) % 4)].get()});
            if (i % 3 == 0) r.SetPropertyBlock(block, 0);
        }
    }
    // The body runs before the members are destroyed, so the engine is emptied while the
    // materials, given to the renderers as raw pointers, still exist.
    ~World() { Engine::Instance().Reset(); }
    Camera* camera = nullptr;
    std::vector<std::unique_ptr<Material>> materials;
};

void BM_BuildView(benchmark::State& state) {
    World world(static_cast<int>(state.range(0)));
    CameraView view;
    for (auto _ : state) {
        RenderSystem::Instance().BuildView(*world.camera, view);
        benchmark::DoNotOptimize(view.items.data());
    }
    // The size left by the last build stands for every iteration, as the scene does not change
    // between them.
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(view.items.size()));
}
BENCHMARK(BM_BuildView)->Arg(100)->Arg(1000);

void BM_ParticleStep(benchmark::State& state) {
    World world(0);
    SceneObject& o = SceneObject::Create("Sparks");
    ParticleSystem& ps = o.AddComponent<ParticleSystem>();
    ps.Main().maxParticles = static_cast<int>(state.range(0));
    ps.Main().startLifetime = 1e9f;  // never dies within the run
    // Cap and lifetime must be set before this burst. Emission is switched off after it, so the
    // steps work on a fixed set.
    ps.Emit(static_cast<int>(state.range(0)));
    ps.Emission().enabled = false;
    for (auto _ : state) ps.Simulate(1.0f / 60.0f);
    state.counters["live"] = static_cast<double>(ps.ParticleCount());
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ParticleStep)->Arg(100)->Arg(1000);

}  // namespace
}  // namespace tako
