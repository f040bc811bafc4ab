// The cash wallet: label registration and refresh, the label count-up, the cash-bundle
// manager's balance key and fan-out, and the reward count-up with its typewriter ticks.
#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>

#include "platform/audio/audio.h"
#include "scenes/main_menu/menu_panels.h"
#include "services/tark_sound_manager.h"
#include "state/game_configuration.h"
#include "support/runtime_fixture.h"
#include "wallet/cash_bundles_manager.h"
#include "wallet/cash_plus_button.h"
#include "wallet/coin_animate.h"

using engine::GameObject;
using engine::PlayerPrefs;
using engine::Text;

namespace {

class WalletTest : public RuntimeFixture {
protected:
    // Runs frame by frame until `seconds` have passed, recording every new figure of `text`.
    std::vector<std::string> Record(Text* text, double seconds) {
        std::vector<std::string> seen;
        int frames = static_cast<int>(seconds * 60.0 + 0.5);
        for (int i = 0; i < frames; ++i) {
            StepFrames(1);
            if (seen.empty() || seen.back() != text->text) seen.push_back(text->text);
        }
        return seen;
    }
};

TEST_F(WalletTest, LabelsShowStoredCashAndFollowChangesWithinAFrame) {
    GameConfiguration::setTotalCash(750);
    cashPlusButton* a = BuildCashLabel(nullptr, "CashA");
    cashPlusButton* b = BuildCashLabel(nullptr, "CashB");
    EXPECT_EQ(a->cashText->text, "750 ");
    EXPECT_EQ(b->cashText->text, "750 ");
    GameConfiguration::setTotalCash(90);
    StepFrames(1);
    EXPECT_EQ(a->cashText->text, "90 ");
    EXPECT_EQ(b->cashText->text, "90 ");
}

TEST_F(WalletTest, RegistrationKeepsOneEntryAndPrunesDestroyedLabels) {
    cashPlusButton* a = BuildCashLabel(nullptr, "CashA");
    cashPlusButton* b = BuildCashLabel(nullptr, "CashB");
    cashPlusButton::addInList(a);
    ASSERT_EQ(cashPlusButton::instances->size(), 2u);
    engine::Destroy(b->gameObject());
    StepFrames(1);
    EXPECT_EQ(cashPlusButton::instances->size(), 2u);  // pruned only at the next registration
    cashPlusButton* c = BuildCashLabel(nullptr, "CashC");
    ASSERT_EQ(cashPlusButton::instances->size(), 2u);
    EXPECT_TRUE(cashPlusButton::instances.get()[0] == a);
    EXPECT_TRUE(cashPlusButton::instances.get()[1] == c);
    cashPlusButton::refreshSt(false);  // a destroyed or text-less label is skipped, not touched
}

TEST_F(WalletTest, LabelCountUpFrom1000To2000) {
    GameConfiguration::setTotalCash(1000);
    cashPlusButton* label = BuildCashLabel(nullptr, "Cash");
    GameConfiguration::setTotalCash(2000);
    label->refreshCash(true);
    // Nothing moves for 2.7 s: the count-up owns the label, the per-frame rewrite leaves it.
    StepSeconds(2.69);
    EXPECT_EQ(label->cashText->text, "1000 ");
    std::vector<std::string> seen = Record(label->cashText.get(), 2.0);
    std::vector<std::string> expected;
    // 1950 is written and replaced by the final figure in the same resumption, so no frame
    // shows it.
    for (int i = 0; i < 19; ++i) expected.push_back(std::to_string(1000 + 50 * i) + " ");
    expected.push_back("2000 ");
    EXPECT_EQ(seen, expected);
    EXPECT_FALSE(label->countingUp());
}

// From near the bottom of the int range to near its top: the gap does not fit an int, and the
// figures climb from one end to the other without wrapping.
TEST_F(WalletTest, LabelCountUpAcrossTheWholeIntRange) {
    GameConfiguration::setTotalCash(-2'000'000'000);
    cashPlusButton* label = BuildCashLabel(nullptr, "Cash");
    GameConfiguration::setTotalCash(std::numeric_limits<int>::max());
    label->refreshCash(true);
    std::vector<std::string> seen = Record(label->cashText.get(), 5.0);
    ASSERT_GE(seen.size(), 3u);
    EXPECT_EQ(seen.back(), std::to_string(std::numeric_limits<int>::max()) + " ");
    long long last = std::numeric_limits<long long>::min();
    for (const std::string& figure : seen) {
        long long v = std::stoll(figure);
        EXPECT_GE(v, last) << figure;
        last = v;
    }
}

TEST_F(WalletTest, LabelCountUpWaitsWhileTheGameIsPaused) {
    GameConfiguration::setTotalCash(0);
    cashPlusButton* label = BuildCashLabel(nullptr, "Cash");
    GameConfiguration::setTotalCash(400);
    label->refreshCash(true);
    engine::Time::setTimeScale(0.0f);
    StepSeconds(10.0);
    EXPECT_EQ(label->cashText->text, "0 ");
    engine::Time::setTimeScale(1.0f);
    StepSeconds(4.0);
    EXPECT_EQ(label->cashText->text, "400 ");
}

TEST_F(WalletTest, ManagerUsesItsBalanceKeyAndFansOutEveryChange) {
    cashBundlesManager* manager = nullptr;
    {
        engine::WakeScope scope;
        manager = BuildCashBundlesManager("Cash");
    }
    EXPECT_EQ(cashBundlesManager::CASH_STR.get(), "PlayerCash");  // until the manager first runs
    StepFrames(1);
    EXPECT_EQ(cashBundlesManager::CASH_STR.get(), "Cash");

    cashPlusButton* label = BuildCashLabel(nullptr, "Cash");
    int calls = 0;
    cashBundlesManager::setRefreshDelegate([&] { ++calls; });
    GameConfiguration::setTotalCash(100);
    cashBundlesManager::addCash(250);
    EXPECT_EQ(GameConfiguration::getTotalCash(), 350);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(label->countingUp());
    EXPECT_TRUE(manager->coinRefreshSound->isPlaying());

    // A failing listener is swallowed; the balance change stands.
    cashBundlesManager::setRefreshDelegate([] { throw std::runtime_error("listener broke"); });
    cashBundlesManager::setCash(42);
    EXPECT_EQ(GameConfiguration::getTotalCash(), 42);
    EXPECT_TRUE(LogContains("prefs   42"));
}

TEST_F(WalletTest, DefaultBalanceKeyAndNoManager) {
    // Without a live manager both changes store the balance and skip the fan-out.
    cashBundlesManager::addCash(30);
    cashBundlesManager::setCash(cashBundlesManager::getCash() + 5);
    EXPECT_EQ(PlayerPrefs::GetInt("PlayerCash", -1), 35);
    EXPECT_FALSE(PlayerPrefs::HasKey("Cash"));
}

// A sum past either end of the stored int range stays at that end instead of wrapping.
TEST_F(WalletTest, AddCashStopsAtTheEndsOfTheIntRange) {
    constexpr int kMax = std::numeric_limits<int>::max(), kMin = std::numeric_limits<int>::min();
    struct Case {
        int balance, amount, after;
    };
    for (Case c : {Case{100, 250, 350}, Case{kMax - 10, 30, kMax}, Case{kMax, kMax, kMax}, Case{kMin + 10, -30, kMin},
                   Case{kMax, kMin, -1}}) {
        cashBundlesManager::setCash(c.balance);
        cashBundlesManager::addCash(c.amount);
        EXPECT_EQ(cashBundlesManager::getCash(), c.after) << c.balance << " + " << c.amount;
    }
}

TEST_F(WalletTest, SecondManagerReportsAndStaysOut) {
    cashBundlesManager* first = BuildCashBundlesManager();
    cashBundlesManager* second = BuildCashBundlesManager();
    EXPECT_TRUE(cashBundlesManager::instance.get() == first);
    EXPECT_NE(second, first);
    EXPECT_TRUE(LogContains("Violation of Singelton pattern cashBundlesManager (cashBundlesManager)"));
    cashBundlesManager::showCashBundle();
    EXPECT_TRUE(first->canvasGameobject->activeSelf());
    EXPECT_TRUE(first->canvasGameobject->transform()->GetChild(0)->gameObject()->activeSelf());
    EXPECT_TRUE(first->TOPBAR->activeSelf());
    cashBundlesManager::hideCashBundleS();
    EXPECT_FALSE(first->canvasGameobject->activeSelf());
    EXPECT_FALSE(first->TOPBAR->activeSelf());
}

TEST(RewardStep, ByAmount) {
    struct Case {
        int cash, step;
    };
    for (Case c : {Case{999, 33}, Case{1000, 20}, Case{2999, 59}, Case{3000, 330}, Case{3001, 30}, Case{4999, 49},
                   Case{5000, 350}, Case{100, 3}})
        EXPECT_EQ(CoinAnimate::RewardStep(c.cash), c.step) << c.cash;
}

class RewardCountUpTest : public WalletTest {
protected:
    void SetUp() override {
        engine::WakeScope scope;
        auto* g = GameObject::Create("TarkSoundManager");
        g->AddComponent<engine::AudioSource>()->playOnAwake = false;
        g->AddComponent<engine::AudioSource>()->playOnAwake = false;
        auto* sound = g->AddComponent<TarkSoundManager>();
        sound->audioClips = {std::make_shared<engine::AudioClip>(engine::AudioClip{"typewriter-key", 0.05, {}})};
    }
    // A reward panel (inactive) with boxes showing `amounts`.
    CoinAnimate* MakePanel(std::vector<std::string> amounts) {
        auto* panel = GameObject::Create("RewardPanel");
        panel->SetActive(false);
        auto* anim = panel->AddComponent<CoinAnimate>();
        for (std::size_t i = 0; i < amounts.size(); ++i) {
            auto* box = GameObject::Create("Box" + std::to_string(i), panel->transform());
            anim->texts.emplace_back(box->AddComponent<Text>(amounts[i]));
        }
        return anim;
    }
    std::size_t Typewriter() { return engine::AudioSystem::Get().nullBackend()->PlayCount("typewriter-key"); }
};

TEST_F(RewardCountUpTest, CountsUpOnRealTimeAndTicksOnTheLastBoxOnly) {
    CoinAnimate* anim = MakePanel({"100", "100"});
    StepFrames(1);
    engine::Time::setTimeScale(0.0f);
    anim->gameObject()->SetActive(true);  // the panel puts the time scale back to 1
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    StepSeconds(1.5);
    engine::Time::setTimeScale(0.0f);  // once started, the count-up runs on real time
    std::vector<std::string> seen = Record(anim->texts[1].get(), 3.0);
    std::vector<std::string> expected{""};
    for (int v = 3; v <= 102; v += 3) expected.push_back(std::to_string(v));
    expected.push_back("100");
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(anim->texts[0]->text, "100");
    EXPECT_EQ(Typewriter(), 34u);  // one per increment of the last box, none for the first

    TarkSoundManager::setSoundValue(0);
    anim->texts[1]->text = "100";
    anim->gameObject()->SetActive(false);
    anim->gameObject()->SetActive(true);
    StepSeconds(4.0);
    EXPECT_EQ(anim->texts[1]->text, "100");
    EXPECT_EQ(Typewriter(), 34u);
}

TEST_F(RewardCountUpTest, SmallZeroAndNonNumericAmountsEnd) {
    CoinAnimate* anim = MakePanel({"7", "0", "abc"});
    anim->gameObject()->SetActive(true);
    StepSeconds(3.0);
    EXPECT_EQ(anim->texts[0]->text, "7");
    EXPECT_EQ(anim->texts[1]->text, "0");
    EXPECT_EQ(anim->texts[2]->text, "abc");
}

}  // namespace
