// Ray and box queries of our physics against Bullet's collision world on the same random turned boxes, at 100
// and 10,000 boxes (about one box per 8x8x8 cell, so the field grows with the count). Both answer the same
// questions: the first box a ray hits (and where), and every box that overlaps a turned query box. The
// comparison printed at the end checks that both agree on every query.

#include <benchmark/benchmark.h>

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "../PeerComparison.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/io/Log.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsTypes.h"

namespace tako {
namespace {

// Size of the query set in each Field. The benchmark loops walk it with i % kQueries, so iteration
// 256 starts again at query 0.
constexpr int kQueries = 256;
// Half extents, so the query box measures 4 x 3 x 5. Both sides read this one constant, which
// keeps their overlap questions identical.
constexpr float kQueryHalf[3] = {2.0f, 1.5f, 2.5f};

btVector3 Bt(Vec3 v) { return {v.x, v.y, v.z}; }
btQuaternion Bt(Quat q) { return {q.x, q.y, q.z, q.w}; }

// Sizes are half extents, which btBoxShape takes as they are and OurField doubles for SetSize.
struct BoxSpec {
    Vec3 centre;
    Vec3 half;
    Quat rotation;
};

// Bullet's side: a collision world with its default broad phase (a dynamic AABB tree) and dispatcher.
class BulletField {
public:
    explicit BulletField(const std::vector<BoxSpec>& boxes)
        : _dispatcher(&_config), _world(&_dispatcher, &_broadphase, &_config) {
        for (const BoxSpec& b : boxes) {
            auto shape = std::make_unique<btBoxShape>(Bt(b.half));
            shape->setMargin(0.0f);  // the exact box, as ours (Bullet's default margin grows it by 0.04)
            auto object = std::make_unique<btCollisionObject>();
            object->setCollisionShape(shape.get());
            object->setWorldTransform(btTransform(Bt(b.rotation), Bt(b.centre)));
            _world.addCollisionObject(object.get());
            // Bullet keeps plain pointers to the shape and the object, so these vectors own them
            // for as long as the world is used. Moving a unique_ptr does not move what it points
            // to, so the addresses registered above stay valid.
            _shapes.push_back(std::move(shape));
            _objects.push_back(std::move(object));
        }
        // The boxes never move after this, so their bounds and pairs are settled once here,
        // outside any timed query.
        _world.updateAabbs();
        _world.computeOverlappingPairs();
        // The query box is never added to the world. Rays therefore cannot hit it, and contactTest
        // gets it passed in explicitly.
        _queryShape = std::make_unique<btBoxShape>(btVector3(kQueryHalf[0], kQueryHalf[1], kQueryHalf[2]));
        _queryShape->setMargin(0.0f);
        _query.setCollisionShape(_queryShape.get());
    }
    // Members go in reverse order of declaration, so the objects would be freed before the world
    // that still lists them. Taking them out first keeps the world's own destructor from touching
    // freed memory.
    ~BulletField() {
        for (const auto& object : _objects) {
            _world.removeCollisionObject(object.get());
        }
    }
    // The world and dispatcher hold the addresses of sibling members, so a copy would point into
    // the original.
    BulletField(const BulletField&) = delete;
    BulletField& operator=(const BulletField&) = delete;

    // The distance to the first hit, or a negative number for none.
    float Raycast(Vec3 origin, Vec3 direction, float length) {
        const btVector3 from = Bt(origin);
        const btVector3 to = Bt(origin + direction * length);
        btCollisionWorld::ClosestRayResultCallback result(from, to);
        _world.rayTest(from, to, result);
        // Bullet reports the hit as a fraction of the segment: 0.25 on a ray of length 40 is a
        // distance of 10. This holds only for a unit direction, which Field provides.
        return result.hasHit() ? result.m_closestHitFraction * length : -1.0f;
    }
    // The number of boxes that overlap the query box.
    int OverlapBox(Vec3 centre, Quat rotation) {
        _query.setWorldTransform(btTransform(Bt(rotation), Bt(centre)));
        // A fresh counter for each query, since it gathers the boxes seen and would otherwise
        // carry them over to the next.
        Counter counter(&_query);
        _world.contactTest(&_query, counter);
        return counter.Count();
    }

private:
    // The distinct boxes with a contact point at distance 0 or less (touching counts, as in our closed test).
    struct Counter : btCollisionWorld::ContactResultCallback {
        explicit Counter(const btCollisionObject* query) : query(query) {}
        const btCollisionObject* query;
        std::vector<const btCollisionObject*> seen;
        btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* a, int, int,
                                 const btCollisionObjectWrapper* b, int, int) override {
            // Bullet can also report points where the shapes are still slightly apart; these have
            // a positive distance and are not overlaps.
            if (point.getDistance() <= 0.0f) {
                // The query box may come as either of the two objects, so the other one is
                // recorded. A box with several contact points is recorded several times and
                // reduced to one in Count.
                seen.push_back(a->getCollisionObject() == query ? b->getCollisionObject() : a->getCollisionObject());
            }
            return 0;
        }
        int Count() {
            // unique only drops neighbouring duplicates, hence the sort: A, B, A becomes A, A, B
            // and counts as 2. Call it once, after the contact test, because unique leaves the
            // tail of the vector unspecified.
            std::sort(seen.begin(), seen.end());
            return static_cast<int>(std::unique(seen.begin(), seen.end()) - seen.begin());
        }
    };

    // The declaration order matters: the dispatcher is built from the configuration, and the world
    // from the dispatcher, broad phase and configuration, so each must come after what it uses.
    btDefaultCollisionConfiguration _config;
    btCollisionDispatcher _dispatcher;
    btDbvtBroadphase _broadphase;
    btCollisionWorld _world;
    std::vector<std::unique_ptr<btBoxShape>> _shapes;
    std::vector<std::unique_ptr<btCollisionObject>> _objects;
    std::unique_ptr<btBoxShape> _queryShape;
    btCollisionObject _query;
};

// The same boxes and queries for both, from a fixed seed.
struct Field {
    std::vector<BoxSpec> boxes;
    std::vector<Vec3> origins;
    std::vector<Vec3> directions;
    std::vector<Quat> turns;
    // Half the edge of the cube that holds all box centres and ray origins.
    float half = 0.0f;

    explicit Field(int count) {
        // Gives a volume of 8 x 8 x 8 per box at any count: 100 boxes give about 18.6, an edge of
        // 37, and 10,000 give about 86.2, an edge of 172.
        half = 4.0f * std::cbrt(static_cast<float>(count));
        // Every value below comes from this one generator in sequence, so adding or moving a draw
        // changes all that follow and makes timings incomparable with earlier runs.
        std::mt19937 rng(77u);
        std::uniform_real_distribution<float> pos(-half, half);
        std::uniform_real_distribution<float> size(0.25f, 1.5f);
        std::uniform_real_distribution<float> angle(0.0f, 360.0f);
        for (int i = 0; i < count; ++i) {
            boxes.push_back({{pos(rng), pos(rng), pos(rng)},
                             {size(rng), size(rng), size(rng)},
                             Quat::Euler(angle(rng), angle(rng), angle(rng))});
        }
        // Three normally distributed components, scaled to length 1, give directions spread evenly
        // over the sphere; uniform components would favour the corners of a cube.
        std::normal_distribution<float> n(0.0f, 1.0f);
        for (int i = 0; i < kQueries; ++i) {
            origins.push_back({pos(rng), pos(rng), pos(rng)});
            Vec3 d{n(rng), n(rng), n(rng)};
            directions.push_back(d / d.Magnitude());
            turns.push_back(Quat::Euler(angle(rng), angle(rng), angle(rng)));
        }
    }
    // The full edge of the field, so the rays grow with the box count: about 37 units at 100 boxes
    // and 172 at 10,000.
    float CastLength() const { return 2.0f * half; }
};

// Our side: one box collider per box, in a fresh engine.
class OurField {
public:
    // The boxes live in the one global engine, which is reset first so that no other objects are
    // queried. Only one OurField may exist at a time, since building or destroying another would
    // reset the engine under it.
    explicit OurField(const Field& field) {
        Log::SetConsoleEnabled(false);
        RegisterPhysicsTypes();
        Engine::Instance().Reset();
        for (std::size_t i = 0; i < field.boxes.size(); ++i) {
            const BoxSpec& b = field.boxes[i];
            SceneObject& object = SceneObject::Create("Box" + std::to_string(i));
            object.GetTransform().SetPositionAndRotation(b.centre, b.rotation);
            object.AddComponent<BoxCollider>().SetSize(b.half * 2.0f);
        }
    }
    ~OurField() { Engine::Instance().Reset(); }
    OurField(const OurField&) = delete;
    OurField& operator=(const OurField&) = delete;

    // Static because the query goes to the global physics, but it finds the boxes only while an
    // OurField is alive. A miss gives -1, as in BulletField, so the two results compare directly.
    static float Raycast(Vec3 origin, Vec3 direction, float length) {
        const auto hit = Physics::Raycast(origin, direction, length);
        return hit ? hit->distance : -1.0f;
    }
    int OverlapBox(Vec3 centre, Quat rotation) {
        Physics::OverlapBox(centre, {kQueryHalf[0], kQueryHalf[1], kQueryHalf[2]}, rotation, Physics::AllLayers,
                            _found);
        return static_cast<int>(_found.size());
    }

private:
    // Kept between queries so that its storage can be reused.
    std::vector<Collider*> _found;
};

void BM_OurRaycast(benchmark::State& state) {
    const Field field(static_cast<int>(state.range(0)));
    // Not named again in the loop, yet needed: it keeps the boxes in the engine that the static
    // Raycast asks.
    OurField ours(field);
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            OurField::Raycast(field.origins[i % kQueries], field.directions[i % kQueries], field.CastLength()));
        ++i;
    }
}

void BM_BulletRaycast(benchmark::State& state) {
    const Field field(static_cast<int>(state.range(0)));
    BulletField bullet(field.boxes);
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            bullet.Raycast(field.origins[i % kQueries], field.directions[i % kQueries], field.CastLength()));
        ++i;
    }
}

void BM_OurOverlapBox(benchmark::State& state) {
    const Field field(static_cast<int>(state.range(0)));
    OurField ours(field);
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(ours.OverlapBox(field.origins[i % kQueries], field.turns[i % kQueries]));
        ++i;
    }
}

void BM_BulletOverlapBox(benchmark::State& state) {
    const Field field(static_cast<int>(state.range(0)));
    BulletField bullet(field.boxes);
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(bullet.OverlapBox(field.origins[i % kQueries], field.turns[i % kQueries]));
        ++i;
    }
}

BENCHMARK(BM_OurRaycast)->Arg(100)->Arg(10000);
BENCHMARK(BM_BulletRaycast)->Arg(100)->Arg(10000);
BENCHMARK(BM_OurOverlapBox)->Arg(100)->Arg(10000);
BENCHMARK(BM_BulletOverlapBox)->Arg(100)->Arg(10000);

// Median over interleaved rounds of all queries, and whether both give the same answers.
void PrintComparison() {
    std::printf("\nQueries against Bullet on the same boxes (median per query over interleaved rounds):\n");
    for (int count : {100, 10000}) {
        const Field field(count);
        OurField ours(field);
        BulletField bullet(field.boxes);
        int rayDisagree = 0;
        int inside = 0;
        int boxDisagree = 0;
        int rayHits = 0;
        int boxHits = 0;
        for (int q = 0; q < kQueries; ++q) {
            const float a = OurField::Raycast(field.origins[q], field.directions[q], field.CastLength());
            const float b = bullet.Raycast(field.origins[q], field.directions[q], field.CastLength());
            // Counts our hits only, including those of rays that start inside a box.
            rayHits += a >= 0.0f ? 1 : 0;
            // Our rays pass over a box they start in; Bullet's do not: those are no disagreement.
            if (!Physics::OverlapSphere(field.origins[q], 0.0f).empty()) {
                // A sphere of radius 0 at the origin finds the boxes the ray starts in. Such
                // queries are left out of the ray check but still count as hits above.
                ++inside;
            } else if ((a >= 0.0f) != (b >= 0.0f) || (a >= 0.0f && std::fabs(a - b) > 1e-3f * (1.0f + a))) {
                // Reached when only one side hits, or when both hit at distances further apart
                // than a tolerance that grows with the distance: at 49 units it is 0.001 * 50 =
                // 0.05.
                ++rayDisagree;
            }
            const int x = ours.OverlapBox(field.origins[q], field.turns[q]);
            const int y = bullet.OverlapBox(field.origins[q], field.turns[q]);
            boxHits += x;
            // Counts queries, not boxes, and compares only how many boxes each side found, not
            // which ones.
            boxDisagree += x != y ? 1 : 0;
        }
        std::vector<double> ourRay, bulletRay, ourBox, bulletBox;
        // Volatile, so the compiler cannot drop the queries whose results go nowhere else.
        volatile float sink = 0.0f;
        // Each round times all four loops one after the other, so a slow spell of the machine
        // touches both sides. The odd count lets Median take a true middle value, index 25 of 51.
        for (int round = 0; round < 51; ++round) {
            ourRay.push_back(RoundMicroseconds([&] {
                for (int q = 0; q < kQueries; ++q) {
                    sink = sink + OurField::Raycast(field.origins[q], field.directions[q], field.CastLength());
                }
            }));
            bulletRay.push_back(RoundMicroseconds([&] {
                for (int q = 0; q < kQueries; ++q) {
                    sink = sink + bullet.Raycast(field.origins[q], field.directions[q], field.CastLength());
                }
            }));
            ourBox.push_back(RoundMicroseconds([&] {
                for (int q = 0; q < kQueries; ++q) {
                    sink = sink + static_cast<float>(ours.OverlapBox(field.origins[q], field.turns[q]));
                }
            }));
            bulletBox.push_back(RoundMicroseconds([&] {
                for (int q = 0; q < kQueries; ++q) {
                    sink = sink + static_cast<float>(bullet.OverlapBox(field.origins[q], field.turns[q]));
                }
            }));
        }
        // Microseconds per round to nanoseconds per query: a median of 25.6 becomes 25.6 * 1000 /
        // 256 = 100 ns.
        const double r0 = Median(ourRay) * 1000.0 / kQueries;
        const double r1 = Median(bulletRay) * 1000.0 / kQueries;
        const double b0 = Median(ourBox) * 1000.0 / kQueries;
        const double b1 = Median(bulletBox) * 1000.0 / kQueries;
        // The ratios are our time over Bullet's, so 150 ns against 300 ns prints 0.50 and a value
        // below 1 means ours is faster.
        std::printf("  %5d boxes: ray ours %7.0f ns, bullet %7.0f ns, ratio %4.2f (%d of %d hit, %d start inside a box, "
                    "%d disagree); box ours %7.0f ns, bullet %7.0f ns, ratio %4.2f (%d found, %d disagree)\n",
                    count, r0, r1, r0 / r1, rayHits, kQueries, inside, rayDisagree, b0, b1, b0 / b1, boxHits,
                    boxDisagree);
    }
}

}  // namespace
}  // namespace tako

// The comparison runs after the registered benchmarks whichever of them were selected, but an
// unrecognised argument returns 1 before either. Disagreements are only printed and do not change
// the exit code.
int main(int argc, char** argv) { return RunBenchmarksThenCompare(argc, argv, tako::PrintComparison); }
