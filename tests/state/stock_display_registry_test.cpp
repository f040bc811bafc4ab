// The stock-changed flag protocol: every active display refreshes once per raise, in
// whatever order the displays update, and the flag comes down only after the last of them.
#include <gtest/gtest.h>

#include "state/game_configuration.h"
#include "state/stock_display_registry.h"
#include "support/runtime_fixture.h"

using engine::PlayerPrefs;

namespace {

// A grenade count display as the game's displays are written.
struct GrenadeDisplay : engine::Behaviour {
    int shown = -1;
    int refreshes = 0;
    void OnEnable() override { GameConfiguration::RegisterStockDisplay(this); }
    void OnDisable() override { GameConfiguration::UnregisterStockDisplay(this); }
    void Update() override {
        if (GameConfiguration::StockChangedFor(this)) {
            shown = PlayerPrefs::GetInt(GameConfiguration::KEY_GRENADE, 0);
            ++refreshes;
        }
    }
};

// Grants a grenade in its Update on a chosen frame, like a gift panel handing out a reward.
struct Granter : engine::Behaviour {
    int onFrame = -1;
    void Update() override {
        if (engine::Time::frameCount() == onFrame) GameConfiguration::setGrenade(1);
    }
};

class StockDisplayTest : public RuntimeFixture {
protected:
    GrenadeDisplay* Display(const char* name) { return Spawn<GrenadeDisplay>(name); }
};

TEST(StockDisplay, EveryDisplaySeesARaiseWhicheverUpdatesFirst) {
    // Update order follows creation order, so both orders are covered by swapping it.
    for (bool reversed : {false, true}) {
        TestRun run;
        GrenadeDisplay* first = TestRun::Spawn<GrenadeDisplay>(reversed ? "B" : "A");
        GrenadeDisplay* second = TestRun::Spawn<GrenadeDisplay>(reversed ? "A" : "B");
        run.StepFrames(1);
        GameConfiguration::setGrenade(1);
        run.StepFrames(1);
        EXPECT_EQ(first->shown, 1) << reversed;
        EXPECT_EQ(second->shown, 1) << reversed;
        EXPECT_FALSE(GameConfiguration::isGrenadeMediBuy.get()) << reversed;
        run.StepFrames(3);
        EXPECT_EQ(first->refreshes, 1);
        EXPECT_EQ(second->refreshes, 1);
    }
}

TEST_F(StockDisplayTest, RaiseBetweenTwoDisplaysReachesTheOneThatAlreadyRan) {
    GrenadeDisplay* early = Display("Early");
    Granter* granter = Spawn<Granter>("Granter");
    GrenadeDisplay* late = Display("Late");
    StepFrames(1);
    granter->onFrame = engine::Time::frameCount() + 1;
    StepFrames(1);
    // The late display saw it this frame; the early one ran before the raise.
    EXPECT_EQ(late->shown, 1);
    EXPECT_EQ(early->refreshes, 0);
    EXPECT_TRUE(GameConfiguration::isGrenadeMediBuy.get());
    StepFrames(1);
    EXPECT_EQ(early->shown, 1);
    EXPECT_FALSE(GameConfiguration::isGrenadeMediBuy.get());
    EXPECT_EQ(late->refreshes, 1);
}

TEST_F(StockDisplayTest, ADisplayThatLeavesDoesNotHoldTheFlagUp) {
    GrenadeDisplay* a = Display("A");
    GrenadeDisplay* b = Display("B");
    GameConfiguration::setGrenade(2);
    EXPECT_TRUE(GameConfiguration::StockChangedFor(a));
    EXPECT_FALSE(GameConfiguration::StockChangedFor(a));  // once per raise
    EXPECT_TRUE(GameConfiguration::isGrenadeMediBuy.get());
    b->gameObject()->SetActive(false);
    EXPECT_FALSE(GameConfiguration::isGrenadeMediBuy.get());
    EXPECT_EQ(StockDisplayRegistry::RegisteredCount(), 1u);

    // Destroyed displays drop out too.
    GameConfiguration::setGrenade(1);
    engine::Destroy(a->gameObject());
    StepFrames(1);
    EXPECT_EQ(StockDisplayRegistry::RegisteredCount(), 0u);
}

TEST_F(StockDisplayTest, RaiseWithNoDisplayWaitsForTheNextOne) {
    GameConfiguration::setGrenade(3);
    StepFrames(2);
    EXPECT_TRUE(GameConfiguration::isGrenadeMediBuy.get());
    GrenadeDisplay* late = Display("Late");
    StepFrames(1);
    EXPECT_EQ(late->shown, 3);
    EXPECT_FALSE(GameConfiguration::isGrenadeMediBuy.get());
}

TEST_F(StockDisplayTest, DirectWriteOfTheFlagAndUnregisteredReaders) {
    GrenadeDisplay* a = Display("A");
    GrenadeDisplay* b = Display("B");
    GameConfiguration::setGrenade(1);
    StepFrames(1);
    ASSERT_EQ(a->refreshes, 1);
    // A raise written straight to the flag still reaches every display.
    PlayerPrefs::SetInt(GameConfiguration::KEY_GRENADE, 8);
    GameConfiguration::isGrenadeMediBuy = true;
    StepFrames(1);
    EXPECT_EQ(a->shown, 8);
    EXPECT_EQ(b->shown, 8);
    EXPECT_FALSE(GameConfiguration::isGrenadeMediBuy.get());

    // An unregistered reader is told, but only lowers the flag when nobody else is waiting.
    engine::Behaviour* stranger = Spawn<Granter>("Stranger");
    GameConfiguration::setGrenade(1);
    EXPECT_TRUE(GameConfiguration::StockChangedFor(stranger));
    EXPECT_TRUE(GameConfiguration::isGrenadeMediBuy.get());
    a->gameObject()->SetActive(false);
    b->gameObject()->SetActive(false);
    EXPECT_TRUE(GameConfiguration::StockChangedFor(stranger));
    EXPECT_FALSE(GameConfiguration::isGrenadeMediBuy.get());
}

}  // namespace
