// Scene queries and the contact step over fixed-seed fields of random spheres and turned boxes. The field grows
// with the collider count at constant density (about one collider per 8x8x8 cell), so times show how the broad
// phase scales. Queries cycle through precomputed random origins and directions.
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/ContactSystem.h"
#include "platform/physics/Geometry.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/SphereCollider.h"

namespace tako {
namespace {

// A scene and its query inputs. The collider pointers are not owned: the scene objects hold the
// colliders, so a Field is good only until the next engine reset, which MakeField itself performs.
struct Field {
    std::vector<Collider*> colliders;
    std::vector<Vec3> origins;
    std::vector<Vec3> directions;
    float half = 0.0f;
};

// Half the side of a cube with 512 units of volume per collider. For 1,000 colliders the cube root
// is 10, the half side 40, and 80 cubed over 1,000 gives 512, or 8x8x8.
float HalfSide(int count) { return 4.0f * std::cbrt(static_cast<float>(count)); }

// Rebuilds the whole scene on each call, so only the newest Field may be in use. With the default
// share all colliders are triggers.
Field MakeField(int count, float triggerShare = 1.0f) {
    RegisterPhysicsTypes();
    Engine::Instance().Reset();
    Field field;
    field.half = HalfSide(count);
    std::mt19937 rng(42u);
    std::uniform_real_distribution<float> pos(-field.half, field.half);
    std::uniform_real_distribution<float> size(0.5f, 3.0f);
    std::uniform_real_distribution<float> angle(0.0f, 360.0f);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    for (int i = 0; i < count; ++i) {
        SceneObject& object = SceneObject::Create(std::string("C").append(std::to_string(i)));
        object.GetTransform().SetPositionAndRotation({pos(rng), pos(rng), pos(rng)},
                                                     Quat::Euler(angle(rng), angle(rng), angle(rng)));
        // Spheres have even numbers and boxes odd ones, so spheres fall on layers 0 and 2 and
        // boxes on 1 and 3.
        object.SetLayer(i % 4);
        Collider* c = nullptr;
        if (i % 2 == 0) {
            auto& s = object.AddComponent<SphereCollider>();
            // The drawn size is a diameter here, which keeps spheres in the same 0.5 to 3 range as
            // the box edges.
            s.SetRadius(size(rng) / 2);
            c = &s;
        } else {
            auto& b = object.AddComponent<BoxCollider>();
            b.SetSize({size(rng), size(rng), size(rng)});
            c = &b;
        }
        // A number is drawn whatever the share is, so fields of equal count have the same shapes
        // and queries and differ only in their triggers.
        c->SetIsTrigger(unit(rng) < triggerShare);
        field.colliders.push_back(c);
    }
    std::normal_distribution<float> n(0.0f, 1.0f);
    for (int i = 0; i < 256; ++i) {
        field.origins.push_back({pos(rng), pos(rng), pos(rng)});
        // Three independent normal values, scaled to length one, give directions spread evenly
        // over the sphere. Uniform values would favour the corners of a cube.
        Vec3 d{n(rng), n(rng), n(rng)};
        field.directions.push_back(d / d.Magnitude());
    }
    return field;
}

void Counts(benchmark::internal::Benchmark* b) {
    for (int n : {10, 100, 1000, 10000}) {
        b->Arg(n);
    }
}

// Casts as long as the field is wide.
float CastLength(const Field& f) { return 2.0f * f.half; }

void BM_Raycast(benchmark::State& state) {
    const Field f = MakeField(static_cast<int>(state.range(0)));
    std::size_t i = 0;
    int hits = 0;
    for (auto _ : state) {
        // The index wraps at 256, the number of precomputed queries, so no random numbers are
        // drawn inside the timed loop.
        const auto hit = Physics::Raycast(f.origins[i % 256], f.directions[i % 256], CastLength(f));
        hits += hit.has_value() ? 1 : 0;
        ++i;
    }
    // The share of rays that hit something. It shows whether a change in time comes with a change
    // in what the rays meet.
    state.counters["hit_rate"] = static_cast<double>(hits) / static_cast<double>(i);
}
BENCHMARK(BM_Raycast)->Apply(Counts);

void BM_RaycastInfinite(benchmark::State& state) {
    const Field f = MakeField(static_cast<int>(state.range(0)));
    std::size_t i = 0;
    for (auto _ : state) {
        // With no length given, the ray is not cut off at the field's width as in the benchmark
        // above.
        benchmark::DoNotOptimize(Physics::Raycast(f.origins[i % 256], f.directions[i % 256]));
        ++i;
    }
}
BENCHMARK(BM_RaycastInfinite)->Apply(Counts);

void BM_RaycastAll(benchmark::State& state) {
    const Field f = MakeField(static_cast<int>(state.range(0)));
    std::vector<RaycastHit> hits;
    std::size_t i = 0;
    std::size_t total = 0;
    for (auto _ : state) {
        // The hit list lives outside the loop and is passed in, so its storage can be reused from
        // one query to the next.
        Physics::RaycastAll(f.origins[i % 256], f.directions[i % 256], CastLength(f), Physics::AllLayers, hits);
        total += hits.size();
        ++i;
    }
    // Mean hits per query, as i has counted the iterations.
    state.counters["hits"] = static_cast<double>(total) / static_cast<double>(i);
}
BENCHMARK(BM_RaycastAll)->Apply(Counts);

// The allocating form, for comparison.
void BM_RaycastAllReturningVector(benchmark::State& state) {
    const Field f = MakeField(static_cast<int>(state.range(0)));
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(Physics::RaycastAll(f.origins[i % 256], f.directions[i % 256], CastLength(f)));
        ++i;
    }
}
BENCHMARK(BM_RaycastAllReturningVector)->Arg(1000);

// The same paths as BM_RaycastAll but swept with a sphere of radius 1, so the two show what the
// added width costs.
void BM_SphereCastAll(benchmark::State& state) {
    const Field f = MakeField(static_cast<int>(state.range(0)));
    std::vector<RaycastHit> hits;
    std::size_t i = 0;
    std::size_t total = 0;
    for (auto _ : state) {
        Physics::SphereCastAll(f.origins[i % 256], 1.0f, f.directions[i % 256], CastLength(f), Physics::AllLayers,
                               hits);
        total += hits.size();
        ++i;
    }
    state.counters["hits"] = static_cast<double>(total) / static_cast<double>(i);
}
BENCHMARK(BM_SphereCastAll)->Apply(Counts);

void BM_OverlapSphere(benchmark::State& state) {
    const Field f = MakeField(static_cast<int>(state.range(0)));
    std::vector<Collider*> found;
    std::size_t i = 0;
    std::size_t total = 0;
    for (auto _ : state) {
        // A radius of 5 encloses about 524 cubic units, close to one 512 unit cell, so away from
        // the field's border about one collider centre lies inside. Colliders reaching in from
        // outside come on top.
        Physics::OverlapSphere(f.origins[i % 256], 5.0f, Physics::AllLayers, found);
        total += found.size();
        ++i;
    }
    state.counters["hits"] = static_cast<double>(total) / static_cast<double>(i);
}
BENCHMARK(BM_OverlapSphere)->Apply(Counts);

void BM_OverlapBox(benchmark::State& state) {
    const Field f = MakeField(static_cast<int>(state.range(0)));
    std::vector<Collider*> found;
    // Turned about all three axes, so the query box is not lined up with the world axes.
    const Quat turn = Quat::Euler(30, 45, 10);
    std::size_t i = 0;
    std::size_t total = 0;
    for (auto _ : state) {
        Physics::OverlapBox(f.origins[i % 256], {4, 3, 5}, turn, Physics::AllLayers, found);
        total += found.size();
        ++i;
    }
    state.counters["hits"] = static_cast<double>(total) / static_cast<double>(i);
}
BENCHMARK(BM_OverlapBox)->Apply(Counts);

// A query right after one collider moved: includes refreshing the cached shape and the broad phase.
void BM_RaycastAfterMove(benchmark::State& state) {
    const Field f = MakeField(static_cast<int>(state.range(0)));
    std::size_t i = 0;
    for (auto _ : state) {
        Collider* c = f.colliders[i % f.colliders.size()];
        // The factor 7 separates the moved collider from the ray: in step 3 collider 3 goes to
        // origin 21 while the ray starts at origin 3. Since 7 is odd, the steps still pass through
        // all 256 origins.
        c->GetTransform().SetPosition(f.origins[(i * 7) % 256]);
        benchmark::DoNotOptimize(Physics::Raycast(f.origins[i % 256], f.directions[i % 256], CastLength(f)));
        ++i;
    }
}
BENCHMARK(BM_RaycastAfterMove)->Apply(Counts);

// One contact step over 1,000 colliders (half triggers): with nothing moving, and with 10 % teleported
// before every step.
void BM_ContactStep(benchmark::State& state) {
    Field f = MakeField(1000, 0.5f);
    ContactSystem& contacts = ContactSystem::Instance();
    // An untimed step takes in the starting contacts, so the loop does not pay for finding all of
    // them at once.
    contacts.Step();
    const int moving = static_cast<int>(state.range(0));
    std::mt19937 rng(7u);
    std::uniform_real_distribution<float> pos(-f.half, f.half);
    std::size_t i = 0;
    for (auto _ : state) {
        for (int k = 0; k < moving; ++k) {
            // 37 shares no factor with 1,000, so the stride visits every collider before repeating
            // one. 100 moves per step therefore hit 100 different colliders, and 1,000 moves hit
            // all of them.
            f.colliders[(i++ * 37) % f.colliders.size()]->GetTransform().SetPosition({pos(rng), pos(rng), pos(rng)});
        }
        contacts.Step();
    }
    state.counters["pairs"] = contacts.PairCount();
}
BENCHMARK(BM_ContactStep)->Arg(0)->Arg(100)->Arg(1000);

// The exact tests alone, on random turned boxes around the origin.
struct KernelCases {
    std::vector<WorldBox> boxes;
    std::vector<Vec3> origins;
    std::vector<Vec3> directions;
};

// Boxes have centres within 1 of the origin on each axis. Rays start within 6 and aim at a point
// within 1, so they head for the region where the boxes are.
KernelCases MakeKernelCases() {
    KernelCases k;
    std::mt19937 rng(11u);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    std::uniform_real_distribution<float> half(0.2f, 2.0f);
    std::uniform_real_distribution<float> angle(0.0f, 360.0f);
    for (int i = 0; i < 256; ++i) {
        k.boxes.push_back({{unit(rng), unit(rng), unit(rng)},
                           {half(rng), half(rng), half(rng)},
                           Quat::Euler(angle(rng), angle(rng), angle(rng))});
        const Vec3 o{unit(rng) * 6, unit(rng) * 6, unit(rng) * 6};
        const Vec3 target{unit(rng), unit(rng), unit(rng)};
        k.origins.push_back(o);
        k.directions.push_back((target - o) / (target - o).Magnitude());
    }
    return k;
}

void BM_KernelRayBox(benchmark::State& state) {
    const KernelCases k = MakeKernelCases();
    std::size_t i = 0;
    for (auto _ : state) {
        // Start and target are at most about 12.1 apart, 7 times the root of 3, so a length of 20
        // reaches past the target. The index pairs repeat after 256 steps.
        benchmark::DoNotOptimize(Geometry::Raycast(k.origins[i % 256], k.directions[i % 256], 20.0f,
                                                   k.boxes[(i * 7) % 256]));
        ++i;
    }
}
BENCHMARK(BM_KernelRayBox);

void BM_KernelSphereCastRoundedBox(benchmark::State& state) {
    const KernelCases k = MakeKernelCases();
    std::size_t i = 0;
    for (auto _ : state) {
        // Uses the same rays and boxes as BM_KernelRayBox, so the difference in time is that of
        // the two tests.
        benchmark::DoNotOptimize(Geometry::SphereCast(k.origins[i % 256], 0.8f, k.directions[i % 256], 20.0f,
                                                      k.boxes[(i * 7) % 256]));
        ++i;
    }
}
BENCHMARK(BM_KernelSphereCastRoundedBox);

void BM_KernelBoxBox(benchmark::State& state) {
    const KernelCases k = MakeKernelCases();
    std::size_t i = 0;
    for (auto _ : state) {
        // The added 3 keeps a box from being tested against itself: i and 7i + 3 are never equal
        // modulo 256, while without it steps 0 and 128 would pair a box with itself.
        benchmark::DoNotOptimize(Geometry::Overlaps(k.boxes[i % 256], k.boxes[(i * 7 + 3) % 256]));
        ++i;
    }
}
BENCHMARK(BM_KernelBoxBox);

}  // namespace
}  // namespace tako
