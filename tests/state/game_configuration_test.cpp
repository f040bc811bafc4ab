// The game-state facade: defaults, key builders, the weapon catalogue, the grants with their
// popup, the screen flags and the run-scoped class-wide state.
#include <gtest/gtest.h>

#include <climits>

#include "frontend/generic_popup.h"
#include "state/game_configuration.h"
#include "support/runtime_fixture.h"

using engine::GameObject;
using engine::PlayerPrefs;

namespace {

// Checks the GameConfiguration facade against the preference store beneath it, usually by writing
// through one side and reading through the other. Tests on this fixture each get a run with an
// empty store and fresh class-wide state. The key builders and weapon lookups are pure functions
// of their arguments here and are tested without a run, while the last two tests make their own,
// one to have two runs in a row and one to pass a build list. MakePopup must come before a grant
// whose message is to be checked; the grants also have to work when no popup exists.
class GameConfigurationTest : public RuntimeFixture {
protected:
    // The shared popup as a scene would have it: a root with the message panel below it.
    GenericPopup* MakePopup() {
        // Holds back waking until the function returns, so the popup component wakes with both of
        // its fields already set.
        engine::WakeScope scope;
        auto* root = GameObject::Create("GenericPopup");
        auto* panel = GameObject::Create("genericPopup", root->transform());
        // Starts hidden, so that finding it active later proves the grant opened it.
        panel->SetActive(false);
        auto* text = GameObject::Create("messageText", panel->transform())->AddComponent<engine::Text>();
        // Sits on the root rather than the panel, so the component stays active while the panel is
        // hidden.
        auto* popup = root->AddComponent<GenericPopup>();
        popup->genericPopup = panel;
        popup->messageText = text;
        return popup;
    }
};

TEST_F(GameConfigurationTest, EmptyStoreReadsDefaults) {
    EXPECT_EQ(GameConfiguration::getTotalCash(), 0);
    EXPECT_EQ(GameConfiguration::GetIntegerKeyValue("TotalGernades"), 0);
    EXPECT_EQ(GameConfiguration::GetFloatKeyValue("touchsmooths"), 0.0f);
    // A missing string reads as one space whatever the key, so testing the result for emptiness
    // does not detect a missing value.
    EXPECT_EQ(GameConfiguration::GetStringKeyValue("InfiniteMode"), " ");
    EXPECT_EQ(GameConfiguration::GetStringKeyValue("anything"), " ");
    // The mode's own readers pass an empty default: neither "Yes" nor "No".
    const std::string mode = PlayerPrefs::GetString(PrefKey::InfiniteMode, "");
    EXPECT_TRUE(mode.empty());
}

TEST_F(GameConfigurationTest, TypedAccessorsShareTheStoreKeys) {
    GameConfiguration::setTotalCash(1234);
    EXPECT_EQ(PlayerPrefs::GetInt("Cash"), 1234);
    PlayerPrefs::SetInt("Cash", -5);  // a balance is never negative: read as 0
    EXPECT_EQ(GameConfiguration::getTotalCash(), 0);
    GameConfiguration::SetStringKeyValue("InfiniteMode", "Yes");
    EXPECT_EQ(GameConfiguration::GetStringKeyValue("InfiniteMode"), "Yes");
    GameConfiguration::SetFloatKeyValue("touchsmooths", 1.5f);
    EXPECT_EQ(GameConfiguration::GetFloatKeyValue("touchsmooths"), 1.5f);
}

TEST(GameConfigurationKeys, NumberedKeysAreDecimalBeforeOrAfterTheText) {
    struct Case {
        std::string built, expected;
    };
    // These texts name saved entries. Changing a builder's format would leave values stored under
    // the old name unread.
    const Case cases[] = {
        {GameConfiguration::CompleteLevelKey(5), "5Complete_Level"},
        {GameConfiguration::LevelNumKey(5), "5Level_Num"},
        {GameConfiguration::CompleteLevelKey(0), "0Complete_Level"},
        {GameConfiguration::UnlockedEnvironmentKey(2), "UnlockedEnvironment2"},
        {GameConfiguration::OnceEnvironmentKey(2), "OnceEnvironment2"},
        {GameConfiguration::ItemUnlockedKey(3), "ItemUnlocked_3"},
        {GameConfiguration::ItemLevelKey(0), "ItemUnlocked_0_LvlNumber_"},
        {GameConfiguration::ItemLevelKey(5), "ItemUnlocked_5_LvlNumber_"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.built, c.expected);
}

TEST(GameConfigurationWeapons, CatalogueOrderAndSafeLookups) {
    struct Case {
        int number;
        std::string_view code;
    };
    // Numbers start at 1 and end at 17; both neighbours, 0 and 18, give an empty code. INT_MIN is
    // included because subtracting one from it before a range check would overflow.
    const Case cases[] = {{1, "SMG3"},     {2, "PLUSER"}, {4, "SNIPER"}, {9, "PDR"}, {14, "SHOTGUN"}, {16, "THUMPER"},
                          {17, "BAZOOKA"}, {0, ""},       {18, ""},      {-1, ""},   {INT_MIN, ""}};
    for (const auto& c : cases) {
        EXPECT_EQ(GameConfiguration::WeaponCode(c.number), c.code) << c.number;
        // The way back is checked for real weapons only: an empty code gives 0, which would not
        // match 18 or -1.
        if (!c.code.empty()) {
            EXPECT_EQ(GameConfiguration::WeaponNumber(c.code), c.number);
        }
    }
    // Lookup is case-sensitive, and 0 means no such weapon, which WeaponCode in turn maps to an
    // empty code.
    EXPECT_EQ(GameConfiguration::WeaponNumber("smg3"), 0);
    EXPECT_EQ(GameConfiguration::WeaponNumber(""), 0);
}

TEST_F(GameConfigurationTest, OwnershipDiffersBetweenShopAndMission) {
    struct Case {
        int stored;
        bool shop, mission;
    };
    // A mission accepts exactly 1, while the shop accepts 1 and 5. A stored 5 is therefore owned
    // in the shop but not in a mission, and 2 counts in neither.
    const Case cases[] = {{0, false, false}, {1, true, true}, {5, true, false}, {2, false, false}, {-1, false, false}};
    for (const auto& c : cases) {
        PlayerPrefs::SetInt("PLUSER", c.stored);
        EXPECT_EQ(GameConfiguration::IsWeaponOwnedForShop("PLUSER"), c.shop) << c.stored;
        EXPECT_EQ(GameConfiguration::IsWeaponOwnedForMission("PLUSER"), c.mission) << c.stored;
    }
    EXPECT_FALSE(GameConfiguration::IsWeaponOwnedForShop("SMG3"));  // absent
}

TEST_F(GameConfigurationTest, SetGrenadeStoresShowsPopupAndRaisesFlag) {
    GenericPopup* popup = MakePopup();
    GameConfiguration::setGrenade(1);
    EXPECT_EQ(PlayerPrefs::GetInt("TotalGernades"), 1);
    // The class-wide total is updated along with the store, and holds the new stock rather than
    // the amount granted.
    EXPECT_EQ(GameConfiguration::totalGernade.get(), 1);
    EXPECT_TRUE(GameConfiguration::isGrenadeMediBuy.get());
    EXPECT_TRUE(popup->genericPopup->activeSelf());
    EXPECT_EQ(popup->messageText->text, "You Have Been Awarded With \n Grenade X1");
    EXPECT_EQ(popup->messageText->color, engine::Color::white());

    // Changes the store behind the facade's back while totalGernade still holds 1. The result of 5
    // shows that a grant adds to the stored 3; adding to the class-wide total would give 3.
    PlayerPrefs::SetInt("TotalGernades", 3);
    GameConfiguration::setGrenade(2);
    EXPECT_EQ(PlayerPrefs::GetInt("TotalGernades"), 5);
    // The message names the amount of this grant, 2, not the new stock of 5.
    EXPECT_EQ(popup->messageText->text, "You Have Been Awarded With \n Grenade X2");
}

TEST_F(GameConfigurationTest, SetMediKitZeroStillShowsAndRaises) {
    GenericPopup* popup = MakePopup();
    PlayerPrefs::SetInt("TotalMedicKits", 4);
    // A grant of nothing leaves the stock at 4 but still runs every other step: it loads the
    // class-wide total from the store, shows the message and raises the flag.
    GameConfiguration::setMediKit(0);
    EXPECT_EQ(PlayerPrefs::GetInt("TotalMedicKits"), 4);
    EXPECT_EQ(GameConfiguration::totalMedic.get(), 4);
    EXPECT_EQ(popup->messageText->text, "You Have Been Awarded With \nMedikit X0");
    EXPECT_TRUE(GameConfiguration::isGrenadeMediBuy.get());
}

TEST_F(GameConfigurationTest, GrantsWorkWithoutPopupAndStopAtTheStoredRange) {
    // No popup has been made in this test, so the grant must store and raise the flag without one.
    GameConfiguration::setMediKit(2);
    EXPECT_EQ(PlayerPrefs::GetInt("TotalMedicKits"), 2);
    EXPECT_TRUE(GameConfiguration::isGrenadeMediBuy.get());

    PlayerPrefs::SetInt("TotalGernades", INT_MAX);
    GameConfiguration::setGrenade(1);
    EXPECT_EQ(PlayerPrefs::GetInt("TotalGernades"), INT_MAX);
    PlayerPrefs::SetInt("TotalGernades", INT_MIN);  // a broken stock reads as none
    // The broken stock counts as 0, and 0 - 1 is held at 0, so a negative grant cannot store a
    // negative stock.
    GameConfiguration::setGrenade(-1);
    EXPECT_EQ(PlayerPrefs::GetInt("TotalGernades"), 0);
}

TEST_F(GameConfigurationTest, ScreenFlagsWriteAllThree) {
    using S = GameConfiguration::Screen;
    struct Case {
        S screen;
        int mainMenu, itemSelection, gamePlay;
    };
    // At most one flag is 1 at a time, and None clears all three.
    const Case cases[] = {
        {S::MainMenu, 1, 0, 0}, {S::ItemSelection, 0, 1, 0}, {S::GamePlay, 0, 0, 1}, {S::None, 0, 0, 0}};
    for (const auto& c : cases) {
        // Start from the opposite state so a flag that is not written shows.
        for (const char* k : {"IsMainMenu", "IsItemSelection", "IsGamePlay"}) PlayerPrefs::SetInt(k, 7);
        GameConfiguration::SetScreenFlags(c.screen);
        // The default of -1 keeps a missing key from passing as a stored 0.
        EXPECT_EQ(PlayerPrefs::GetInt("IsMainMenu", -1), c.mainMenu);
        EXPECT_EQ(PlayerPrefs::GetInt("IsItemSelection", -1), c.itemSelection);
        EXPECT_EQ(PlayerPrefs::GetInt("IsGamePlay", -1), c.gamePlay);
    }
}

TEST(GameConfigurationRuns, ClassWideStateStartsFreshEachRun) {
    {
        // The inner block ends this run before the next one is made, so two runtimes never exist
        // together.
        TestRun run;
        GameConfiguration::totalGernade = 9;
        GameConfiguration::levelCount = 3;
        GameConfiguration::isGameFailed = true;
        GameConfiguration::isGameComplete = true;
        GameConfiguration::isGrenadeMediBuy = true;
    }
    TestRun run;
    EXPECT_EQ(GameConfiguration::totalGernade.get(), 0);
    EXPECT_EQ(GameConfiguration::totalMedic.get(), 0);
    // The fresh value here is 20, not zero, so a reset must restore the initial value rather than
    // clear it.
    EXPECT_EQ(GameConfiguration::levelCount.get(), 20);
    EXPECT_FALSE(GameConfiguration::isGameFailed.get());
    EXPECT_FALSE(GameConfiguration::isGameComplete.get());
    EXPECT_FALSE(GameConfiguration::isGrenadeMediBuy.get());
}

TEST(GameConfigurationScenes, ObjectSurvivesSceneLoads) {
    int builds = 0;
    TestRun run({{"Splash",
                  [&] {
                      ++builds;
                      GameObject::Create("GameConfiguration")->AddComponent<GameConfiguration>();
                  }},
                 {"MainMenu", [] {}}});
    ASSERT_TRUE(run.runtime().BootScene(0));
    // Held as a Ref so that the last check can ask whether the object is still alive after the
    // load.
    engine::Ref<GameConfiguration> config = engine::FindObjectOfType<GameConfiguration>();
    ASSERT_TRUE(config);
    engine::SceneManager::LoadScene("MainMenu");
    // The load needs a frame before the new scene can be checked.
    run.StepFrames(1);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name, "MainMenu");
    // The MainMenu entry builds nothing, so a live object here can only be the one made in Splash.
    EXPECT_TRUE(config);
}

}  // namespace
