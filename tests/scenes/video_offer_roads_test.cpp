// The rewarded-video offers of the menus and of a won mission, reached by taps from the splash
// in the built scenes with the packaged ads configuration: a video watched to its end pays its
// amount once and does what the offer says (a level or an environment opened, a weapon lent, a
// gift given); a skipped one pays and does nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "mission/game_stat.h"
#include "mission_scene_support.h"
#include "platform/kits/adnetworks/ad_kit.h"
#include "platform/ui/ui_query.h"
#include "road_support.h"
#include "support/advert.h"
#include "support/case_names.h"

namespace {

using namespace engine;
using namespace mission_test;

// What an offer changes in the store, read before and after its video.
struct Offer {
    const char* name;
    std::vector<const char*> road;  // taps from the main menu to the offer's screen
    const char* button;
    int cash;                     // paid by a watched video
    std::function<int()> effect;  // a store figure the video moves
    int effectChange;             // by this much when watched
};
void PrintTo(const Offer& o, std::ostream* os) { *os << o.name; }

int Int(const std::string& key) { return PlayerPrefs::GetInt(key, 0); }

const std::vector<Offer>& MenuOffers() {
    static const std::vector<Offer> offers{
        {"LevelUnlock",
         {"StartBtn", "StoryModeBtn"},
         "LevelVideoBtn",
         0,
         [] { return Int(GameConfiguration::CompleteLevelKey(0)); },
         1},
        // The third environment is locked on a fresh store; tapping it makes it the current one.
        {"ModeUnlock",
         {"StartBtn", "StoryModeBtn", "Environment_3"},
         "ModeVideoBtn",
         0,
         [] { return Int(GameConfiguration::UnlockedEnvironmentKey(2)); },
         1},
        {"ShopPlusHundred", {"GunShopBtn"}, "ItemVideoBtn", 100, [] { return 0; }, 0},
        // The objective levels' list: one more open level, kept in "CompletedLevels".
        {"ObjectiveNextLevel",
         {"StartBtn", "ObjectiveModeBtn"},
         "ObjectiveUnlockBtn",
         0,
         [] { return std::max(Int(GameConfiguration::CompletedLevelsKey), 1); },
         1},
    };
    return offers;
}

template <class Param>
class Roads : public road_test::Road<::testing::TestWithParam<Param>> {
protected:
    // Taps the offer and watches its video to the end, or skips it two seconds in.
    void Watch(const std::string& button, bool skip) {
        this->TapOk(button);
        ASSERT_TRUE(adnet::AdKit::Current()) << button << " showed no video";
        this->run.StepSeconds(1.5);
        if (skip) {
            const ui::PressResult r = ui::Press("AdOverlay/AdPanel/AdSkipBtn");
            ASSERT_TRUE(r.delivered) << r.reason();
        }
        this->run.StepSeconds(adnet::AdKit::kRewardedSeconds);
        this->run.StepSeconds(0.5);
    }
};

class VideoOfferRoads : public Roads<std::tuple<Offer, bool>> {};

TEST_P(VideoOfferRoads, MenuOfferPaysOnceAndOnlyWhenWatched) {
    const auto& [offer, skip] = GetParam();
    ToMainMenu();
    for (const char* tap : offer.road) TapOk(tap);
    const int cash = GameConfiguration::getTotalCash();
    const int effect = offer.effect();
    Watch(offer.button, skip);
    EXPECT_EQ(GameConfiguration::getTotalCash(), skip ? cash : cash + offer.cash);
    EXPECT_EQ(offer.effect(), skip ? effect : effect + offer.effectChange);
    // Nothing more arrives later, from the video or its network.
    run.StepSeconds(3.0);
    EXPECT_EQ(GameConfiguration::getTotalCash(), skip ? cash : cash + offer.cash);
    EXPECT_EQ(offer.effect(), skip ? effect : effect + offer.effectChange);
}

INSTANTIATE_TEST_SUITE_P(Offers, VideoOfferRoads,
                         ::testing::Combine(::testing::ValuesIn(MenuOffers()), ::testing::Bool()),
                         [](const auto& info) {
                             return squadtest::TestNameOf(std::string(std::get<0>(info.param).name) +
                                                          (std::get<1>(info.param) ? "_Skipped" : "_Watched"));
                         });

// A won mission offers a gift on the first win of a cycle and a weapon to try on the fourth
// (the cycle's counter is class-wide, as it is over a session of missions).
struct MissionOffer {
    const char* name;
    int winsBefore;
    const char* panel;
    const char* button;
    std::function<int()> effect;
};
void PrintTo(const MissionOffer& o, std::ostream* os) { *os << o.name; }

const std::vector<MissionOffer>& MissionOffers() {
    static const std::vector<MissionOffer> offers{
        {"Gift", 0, "giftPanel", "GiftVideoBtn",
         [] { return Int(GameConfiguration::KEY_GRENADE) + Int(GameConfiguration::KEY_MEDIKIT); }},
        {"TryWeapon", 3, "tryWeaponBtn", "tryWeaponBtn", [] { return Int(PrefKey::TryWeapon); }},
    };
    return offers;
}

class MissionOfferRoads : public Roads<std::tuple<MissionOffer, bool>> {};

TEST_P(MissionOfferRoads, OfferGivesOnlyWhenWatched) {
    const auto& [offer, skip] = GetParam();
    auto doc = PackagedMissions();
    SetLevels(doc, 1, 2, 100);
    MakeHarmless(doc);
    UseMissions(doc);
    ToMainMenu();
    TapOk("GunShopBtn");
    TapOk("selectBtn");
    TapOk("GernadeNextBtn");
    run.StepSeconds(2.5);
    ASSERT_EQ(SceneManager::GetActiveScene().name, "GamePlay_1");
    ASSERT_TRUE(StepUntil(
        run, [] { return Shown("ObjectivePanel"); }, 30.0));
    TapOk("ObjectiveOkBtn");
    GameStat::levelCompleteCounter = offer.winsBefore;
    KillWholeLevel(run);
    const char* panel = offer.panel;
    ASSERT_TRUE(StepUntil(
        run, [panel] { return Shown(panel); }, 15.0));
    CloseAdvert(run);

    const int cash = GameConfiguration::getTotalCash();
    const int gun = Int(PrefKey::SelectedGun);
    const int effect = offer.effect();
    Watch(offer.button, skip);
    CloseAdvert(run);  // the gift panel leads on to the complete panel and its interstitial
    run.StepSeconds(3.0);
    EXPECT_EQ(offer.effect(), skip ? effect : effect + 1);
    EXPECT_EQ(GameConfiguration::getTotalCash(), cash) << "the offer pays no cash";
    if (std::string(offer.name) == "TryWeapon") {
        if (skip) {
            EXPECT_EQ(Int(PrefKey::SelectedGun), gun);
        } else {
            EXPECT_GE(Int(PrefKey::SelectedGun), 6);
            EXPECT_LE(Int(PrefKey::SelectedGun), 9);
            EXPECT_EQ(ui::Press("tryWeaponBtn").refusal, ui::Refusal::NotInteractable) << "lent once";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Offers, MissionOfferRoads,
                         ::testing::Combine(::testing::ValuesIn(MissionOffers()), ::testing::Bool()),
                         [](const auto& info) {
                             return squadtest::TestNameOf(std::string(std::get<0>(info.param).name) +
                                                          (std::get<1>(info.param) ? "_Skipped" : "_Watched"));
                         });

}  // namespace
