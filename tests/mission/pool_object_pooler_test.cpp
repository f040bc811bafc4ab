// The simple object pool: its initial copies, exhaustion and growth.
#include <gtest/gtest.h>

#include "mission/object_pooler_simple.h"
#include "support/runtime_fixture.h"

namespace {

// Drives the simple object pool through a table of sizes and growth settings, then through two
// pools that have nothing to give. Each table case sets its pool up inside a wake scope, steps one
// frame and checks the inactive copies. It then draws objects until none comes back, switching
// each one on so that the next draw has to find another, and finally returns the last one to see
// it drawn again.
engine::Template Row() {
    return engine::Template{"Row", [] { return engine::GameObject::Create("Row"); }};
}

struct PoolCase {
    int pooledAmount;
    bool isPoolGrow;
    int maxGrowAmount;
    int handedOut;  // non-null answers before the first none
};

TEST(ObjectPoolerSimpleTest, ExhaustionAndGrowth) {
    // With 5 copies and a cap of 8, three more are added and eight draws succeed. An empty pool
    // with a cap of 2 grows from nothing.
    const PoolCase cases[] = {
        {5, false, 0, 5}, {5, false, 50, 5},  // growth switched off: the cap does not matter
        {5, true, 8, 8},  {5, true, 3, 5},    // a cap below the initial copies adds none
        {0, true, 2, 2},
    };
    for (const PoolCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pooledAmount << " grow " << c.isPoolGrow << " max " << c.maxGrowAmount);
        TestRun run;
        ObjectPoolerSimple* pool = nullptr;
        {
            engine::WakeScope scope;
            pool = TestRun::Spawn<ObjectPoolerSimple>("Pool");
            pool->pooledObject = Row();
            pool->pooledAmount = c.pooledAmount;
            pool->isPoolGrow = c.isPoolGrow;
            pool->maxGrowAmount = c.maxGrowAmount;
        }
        run.StepFrames(1);
        EXPECT_EQ(ObjectPoolerSimple::instance->get(), pool);
        ASSERT_EQ(pool->pooledObjectsList.size(), static_cast<std::size_t>(c.pooledAmount));
        for (auto& o : pool->pooledObjectsList) EXPECT_FALSE(o->activeSelf());

        int handed = 0;
        engine::GameObject* last = nullptr;
        // The limit of 100 ends the loop for a pool that never runs out, so the count check fails
        // instead of the test hanging.
        while (handed < 100) {
            engine::GameObject* o = pool->GetPooledObject();
            if (!o) break;
            o->SetActive(true);  // in use
            last = o;
            ++handed;
        }
        EXPECT_EQ(handed, c.handedOut);
        EXPECT_EQ(pool->GetPooledObject(), nullptr);

        ASSERT_NE(last, nullptr);
        pool->DestroyPooledObject(last);
        EXPECT_EQ(pool->GetPooledObject(), last) << "a returned object is handed out again";
    }
}

TEST(ObjectPoolerSimpleTest, ABadPoolAnswersNone) {
    TestRun run;
    auto* noTemplate = TestRun::Spawn<ObjectPoolerSimple>("Empty");
    noTemplate->isPoolGrow = true;
    auto* negative = TestRun::Spawn<ObjectPoolerSimple>("Negative");
    negative->pooledObject = Row();
    negative->pooledAmount = -3;
    run.StepFrames(1);
    EXPECT_EQ(noTemplate->GetPooledObject(), nullptr);
    EXPECT_TRUE(negative->pooledObjectsList.empty());
    EXPECT_EQ(negative->GetPooledObject(), nullptr);
    // The negative pool was spawned after the one without a template, so it holds the shared
    // instance.
    EXPECT_EQ(ObjectPoolerSimple::instance->get(), negative) << "the last pool created registers";
}

}  // namespace
