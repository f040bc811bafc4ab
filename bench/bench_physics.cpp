// Cost of one physics step as the level grows: a mostly static field of spheres and boxes
// at a constant density with one collider in twenty moving (half triggers, half solid),
// plus the cost of a long ray cast across the same field. The step should grow about
// linearly with the collider count; a quadratic broad phase shows at once at 10,000.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "platform/core/random.h"
#include "platform/core/runtime.h"
#include "platform/physics/physics.h"

namespace {

using namespace engine;

struct Field {
    std::unique_ptr<Runtime> rt = std::make_unique<Runtime>();
    std::vector<Rigidbody*> bodies;

    explicit Field(int colliders) {
        const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(colliders))));
        const float spacing = 2.0f;
        std::uint32_t seed = 7;
        auto rnd = [&seed] {  // small local generator: the field must not depend on the run seed
            seed = seed * 1664525u + 1013904223u;
            return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
        };
        auto* floor = GameObject::Create("Floor");
        floor->transform()->setPosition({side * spacing * 0.5f, -0.5f, side * spacing * 0.5f});
        floor->AddComponent<BoxCollider>()->setSize({side * spacing, 1, side * spacing});
        for (int i = 1; i < colliders; ++i) {
            auto* g = GameObject::Create("C");
            Vector3 at{(i % side) * spacing + rnd(), 0.5f, (i / side) * spacing + rnd()};
            g->transform()->setPosition(at);
            if (i % 20 == 0) {
                auto* b = g->AddComponent<Rigidbody>();
                b->setUseGravity(false);
                b->setVelocity({rnd() * 4 - 2, 0, rnd() * 4 - 2});
                auto* s = g->AddComponent<SphereCollider>();
                s->setRadius(0.4f);
                s->setIsTrigger(i % 40 == 0);
                bodies.push_back(b);
            } else if (i % 2) {
                g->AddComponent<SphereCollider>()->setRadius(0.5f);
            } else {
                g->AddComponent<BoxCollider>()->setSize({0.8f, 1, 0.8f});
            }
        }
    }
};

void BM_PhysicsStep(benchmark::State& state) {
    Field field(static_cast<int>(state.range(0)));
    PhysicsWorld& world = PhysicsWorld::Get();
    std::int64_t steps = 0;
    for (auto _ : state) {
        world.FixedStep(0.02f);
        // Turn the movers round now and then so the field keeps its density.
        if (++steps % 200 == 0)
            for (Rigidbody* b : field.bodies) b->setVelocity(-b->velocity());
    }
    state.counters["colliders"] = static_cast<double>(world.colliderCount());
    state.counters["contacts"] = static_cast<double>(world.contactCount());
    state.counters["ns_per_collider"] =
        benchmark::Counter(static_cast<double>(world.colliderCount()),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_PhysicsStep)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond)->Complexity();

void BM_RaycastAcrossField(benchmark::State& state) {
    Field field(static_cast<int>(state.range(0)));
    PhysicsWorld::Get().FixedStep(0.02f);
    float z = 1.0f;
    int n = 0;
    for (auto _ : state) {
        RaycastHit hit;
        // Low rays along the rows stop at the first collider; high ones cross the whole field.
        float y = (++n % 2) ? 0.5f : 3.0f;
        benchmark::DoNotOptimize(Physics::Raycast({-1, y, z}, {1, 0, 0}, 800, &hit));
        z += 0.37f;
        if (z > 50) z = 1.0f;
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_RaycastAcrossField)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// N static boxes on a square, three metres apart.
void BuildBoxLevel(int n) {
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(n))));
    for (int i = 0; i < n; ++i) {
        auto* g = GameObject::Create("Box");
        g->transform()->setPosition({(i % side) * 3.0f, 0, (i / side) * 3.0f});
        g->AddComponent<BoxCollider>()->setSize({1, 2, 1});
    }
}

// A level of N static boxes and one moving body, as in a mission: a fixed step and one
// ground probe of the body's. The level is filed once, so the cost should not grow with N.
void BM_StaticLevelOneBody(benchmark::State& state) {
    Runtime rt;
    BuildBoxLevel(static_cast<int>(state.range(0)));
    auto* mover = GameObject::Create("Mover");
    mover->transform()->setPosition({1.5f, 0, 1.5f});
    auto* body = mover->AddComponent<Rigidbody>();
    body->setUseGravity(false);
    mover->AddComponent<SphereCollider>()->setRadius(0.4f);
    PhysicsWorld& world = PhysicsWorld::Get();
    world.FixedStep(0.02f);
    std::uint64_t read = world.shapesRead();
    float angle = 0;
    for (auto _ : state) {
        angle += 0.05f;
        body->setVelocity({std::cos(angle) * 3, 0, std::sin(angle) * 3});
        world.FixedStep(0.02f);
        benchmark::DoNotOptimize(Physics::Raycast(mover->transform()->position(), {0, -1, 0}, 2.0f));
    }
    state.counters["colliders"] = static_cast<double>(world.colliderCount());
    state.counters["shapes_read_per_step"] =
        static_cast<double>(world.shapesRead() - read) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_StaticLevelOneBody)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// What the step's own sync costs in a frame whose first query has already synced: in a
// mission only the player's capsule moves in between (its walker in FixedUpdate, then the
// integration), so that sync re-reads one shape. A level of N static boxes around it.
void BM_SecondSyncOfAFrame(benchmark::State& state) {
    Runtime rt;
    BuildBoxLevel(static_cast<int>(state.range(0)));
    auto* player = GameObject::Create("Player");
    player->AddComponent<Rigidbody>()->setUseGravity(false);
    player->AddComponent<CapsuleCollider>();
    PhysicsWorld& world = PhysicsWorld::Get();
    world.Sync();
    float angle = 0;
    for (auto _ : state) {
        angle += 0.05f;
        player->transform()->setPosition({1.5f + std::cos(angle), 0, 1.5f + std::sin(angle)});
        world.Sync();
    }
    state.counters["colliders"] = static_cast<double>(world.colliderCount());
}
BENCHMARK(BM_SecondSyncOfAFrame)->Arg(1000)->Arg(10000)->Unit(benchmark::kNanosecond);

}  // namespace

BENCHMARK_MAIN();
