// The talents screen on its built panel: a fresh store, one paid upgrade and one short of
// cash, a level carried over a restart, the top level that raises nothing (never reading past
// the five-value tables), "Full" once every price is used, the taps that close the result, and
// the roulette's tick, heard only with the sound switch on.
#include <gtest/gtest.h>

#include <string>

#include "frontend/generic_popup.h"
#include "frontend/talents_manager.h"
#include "platform/audio/audio.h"
#include "platform/core/input.h"
#include "platform/resources/resources.h"
#include "platform/ui/ui_query.h"
#include "scenes/content/progression_content.h"
#include "scenes/main_menu/progression_panels.h"
#include "scenes/scene_widgets.h"
#include "scenes/splash/splash_scene.h"
#include "services/tark_sound_manager.h"
#include "state/game_configuration.h"
#include "support/runtime_fixture.h"

using engine::PlayerPrefs;

namespace {

// Longer than the 19 picks of 0.1 s each.
constexpr double kRouletteSeconds = 2.5;

class TalentsTest : public RuntimeFixture {
protected:
    // A case of a table opens on a screen of its own: the last one's objects go first.
    void Open() {
        if (canvas) {
            engine::Destroy(canvas);
            engine::Destroy(popup->gameObject());
            StepFrames(1);
        }
        {
            engine::WakeScope scope;
            auto* root = engine::GameObject::Create("GenericPopup");
            auto* panel = engine::GameObject::Create("genericPopup", root->transform());
            panel->SetActive(false);
            popup = root->AddComponent<GenericPopup>();
            popup->genericPopup = panel;
            popup->messageText =
                engine::GameObject::Create("messageText", panel->transform())->AddComponent<engine::Text>();
        }
        canvas = SceneWidgets::AddCanvas("Canvas");
        talents = BuildTalentsPanel(canvas->transform());
        talents->gameObject()->SetActive(true);
        StepFrames(1);
        content = ParseTalentsContent(*engine::Resources::LoadText(kTalentsFile), kTalentsFile);
    }
    void Reopen() {
        talents->gameObject()->SetActive(false);
        StepFrames(1);
        talents->gameObject()->SetActive(true);
        StepFrames(1);
    }
    // One tap on Upgrade and the whole roulette; the slot it landed on.
    int Upgrade() {
        const engine::ui::PressResult r = engine::ui::Press("upgradeBtn");
        EXPECT_TRUE(r.delivered) << r.reason();
        StepSeconds(kRouletteSeconds);
        return talents->randomNumber;
    }
    static void StoreLevels(int level) {
        for (int k = 0; k < GameConfiguration::TalentSlotCount; ++k) {
            PlayerPrefs::SetInt(GameConfiguration::ItemUnlockedKey(k), 1);
            PlayerPrefs::SetInt(GameConfiguration::ItemLevelKey(k), level);
        }
    }
    static std::string Text(const engine::Ref<engine::Text>& t) { return t ? t->text : "<none>"; }
    bool PopupShown() const { return talents->unlockedPopup->activeSelf(); }

    engine::GameObject* canvas = nullptr;
    TalentsManager* talents = nullptr;
    GenericPopup* popup = nullptr;
    TalentsContent content;
};

TEST_F(TalentsTest, FreshStoreShowsNoUpgradeNoCombatAndEveryCardLocked) {
    Open();
    EXPECT_EQ(Text(talents->upgradeValue), "Upgraded  0  times");
    EXPECT_EQ(Text(talents->mainCombatValue), "0");
    EXPECT_EQ(Text(talents->upgradePriceText), std::to_string(content.prices[0]));
    EXPECT_TRUE(talents->upgradeBtn->interactable());
    ASSERT_EQ(talents->itemsList.size(), 6u);
    for (const auto& card : talents->itemsList) {
        EXPECT_TRUE(card.itemsLockedImages->gameObject()->activeSelf()) << card.itemsUnlockedNames;
        EXPECT_EQ(Text(card.itemsUnlockedText), "LOCKED");
    }
    EXPECT_FALSE(PopupShown());
}

TEST_F(TalentsTest, OneUpgradeAtThePriceAndOneShortOfIt) {
    ASSERT_EQ(LoadTalentsContent().prices.at(0), 100);
    struct Case {
        int cash;
        bool paid;
    };
    for (Case c : {Case{100, true}, Case{99, false}}) {
        SCOPED_TRACE(c.cash);
        PlayerPrefs::DeleteAll();
        Open();
        GameConfiguration::setTotalCash(c.cash);
        ASSERT_TRUE(engine::ui::Press("upgradeBtn").delivered);
        // Nothing is paid while the roulette turns.
        StepSeconds(1.7);
        EXPECT_EQ(GameConfiguration::getTotalCash(), c.cash);
        StepSeconds(kRouletteSeconds - 1.7);
        if (!c.paid) {
            EXPECT_FALSE(PlayerPrefs::HasKey(PrefKey::PriceIndex));
            EXPECT_EQ(GameConfiguration::getTotalCash(), c.cash);
            EXPECT_NE(Text(popup->messageText).find(TalentsManager::kNotEnoughCoins), std::string::npos);
            EXPECT_FALSE(PopupShown());
            continue;
        }
        const int k = talents->randomNumber;
        const TalentContent& t = content.talents.at(static_cast<std::size_t>(k));
        EXPECT_EQ(GameConfiguration::getTotalCash(), 0);
        EXPECT_EQ(PlayerPrefs::GetInt(PrefKey::PriceIndex), 1);
        EXPECT_EQ(PlayerPrefs::GetInt(PrefKey::CombatValue), t.combatPoints[0]);
        for (int slot = 0; slot < GameConfiguration::TalentSlotCount; ++slot) {
            EXPECT_EQ(PlayerPrefs::GetInt(GameConfiguration::ItemLevelKey(slot)), slot == k ? 1 : 0) << slot;
            EXPECT_EQ(PlayerPrefs::GetInt(GameConfiguration::ItemUnlockedKey(slot)), slot == k ? 1 : 0) << slot;
        }
        const auto& card = talents->itemsList[static_cast<std::size_t>(k)];
        EXPECT_EQ(Text(card.itemsLvlText), "Lvl 1");
        EXPECT_EQ(Text(card.itemsUnlockedText), t.name);
        EXPECT_FALSE(card.itemsLockedImages->gameObject()->activeSelf());
        EXPECT_EQ(Text(talents->upgradeValue), "Upgraded  1  times");
        EXPECT_EQ(Text(talents->upgradePriceText), std::to_string(content.prices[1]));
        EXPECT_EQ(Text(talents->mainCombatValue), std::to_string(t.combatPoints[0]));
        ASSERT_TRUE(PopupShown());
        EXPECT_EQ(Text(talents->popupTitle), t.name);
        EXPECT_EQ(Text(talents->popupItem), t.popupName);
        EXPECT_EQ(Text(talents->popupMsg), t.message);
        EXPECT_EQ(talents->popupUnlock->sprite.name, t.picture);
        EXPECT_EQ(Text(talents->popupItemCuurentValue), "+ " + std::to_string(t.levelValues[0]) + "%");
        EXPECT_EQ(Text(talents->popupItemNextValue), std::to_string(t.levelValues[1]));
        EXPECT_EQ(Text(talents->popupCurrentCombatValue), std::to_string(t.combatPoints[0]));
        EXPECT_EQ(Text(talents->popupNextCombatValue), std::to_string(t.combatPoints[1]));
        EXPECT_EQ(Text(talents->popupCurrentLvl), "1");
        EXPECT_EQ(Text(talents->popupNextLvl), "2");
        EXPECT_TRUE(talents->upgradeBtn->interactable());
    }
}

// Each of the 19 picks ticks while the sound switch is on; switched off (by a panel while the
// menu runs), the roulette turns in silence, as every other sound of the game does.
TEST_F(TalentsTest, TheRouletteTicksOnlyWithTheSoundSwitchOn) {
    BuildSoundManager();
    Open();
    const auto ticks = [] { return engine::AudioSystem::Get().nullBackend()->PlayCount("talent-tick"); };
    GameConfiguration::setTotalCash(100000);
    Upgrade();
    EXPECT_EQ(ticks(), 19u);
    talents->UnlockedPopupDisable();
    TarkSoundManager::setSoundValue(0);
    Upgrade();
    EXPECT_EQ(ticks(), 19u) << "ticks with the switch off";
}

// The class-wide counters start at 0 in a new run; the stored levels are what count.
TEST_F(TalentsTest, StoredLevelTwoPickedAfterARestartGoesToThree) {
    StoreLevels(2);
    PlayerPrefs::SetInt(PrefKey::CombatValue, 500);
    GameConfiguration::setTotalCash(1000);
    Open();
    for (const auto& card : talents->itemsList) EXPECT_EQ(Text(card.itemsLvlText), "Lvl 2");
    const int k = Upgrade();
    const TalentContent& t = content.talents.at(static_cast<std::size_t>(k));
    EXPECT_EQ(PlayerPrefs::GetInt(GameConfiguration::ItemLevelKey(k)), 3);
    EXPECT_EQ(PlayerPrefs::GetInt(PrefKey::CombatValue), 500 + t.combatPoints[2]);
    EXPECT_EQ(Text(talents->itemsList[static_cast<std::size_t>(k)].itemsLvlText), "Lvl 3");
    EXPECT_EQ(Text(talents->popupCurrentLvl), "3");
    EXPECT_EQ(Text(talents->popupNextLvl), "4");
    EXPECT_EQ(Text(talents->popupNextCombatValue), std::to_string(t.combatPoints[3]));
}

// At level 4 (or a stored level beyond it) the pick takes the price and raises nothing; no
// figure comes from past the tables' five values, so the popup keeps the talent's name only.
TEST_F(TalentsTest, ATopLevelPickTakesThePriceAndRaisesNothing) {
    for (int stored : {4, 9}) {
        SCOPED_TRACE(stored);
        PlayerPrefs::DeleteAll();
        StoreLevels(stored);
        PlayerPrefs::SetInt(PrefKey::CombatValue, 700);
        GameConfiguration::setTotalCash(100);
        Open();
        const int k = Upgrade();
        EXPECT_EQ(GameConfiguration::getTotalCash(), 0);
        EXPECT_EQ(PlayerPrefs::GetInt(PrefKey::PriceIndex), 1);
        EXPECT_EQ(PlayerPrefs::GetInt(PrefKey::CombatValue), 700);
        EXPECT_EQ(PlayerPrefs::GetInt(GameConfiguration::ItemLevelKey(k)), stored);
        EXPECT_EQ(talents->levelCounters.get()[static_cast<std::size_t>(k)], TalentsManager::kMaxLevel);
        ASSERT_TRUE(PopupShown());
        EXPECT_EQ(Text(talents->popupTitle), content.talents[static_cast<std::size_t>(k)].name);
        for (const auto& figure :
             {talents->popupItemCuurentValue, talents->popupItemNextValue, talents->popupCurrentCombatValue,
              talents->popupNextCombatValue, talents->popupCurrentLvl, talents->popupNextLvl})
            EXPECT_EQ(Text(figure), "");
    }
}

TEST_F(TalentsTest, ThreePricesEndInFullThatStaysOnReopening) {
    engine::Json doc = *engine::ParseJson(*engine::Resources::LoadText(kTalentsFile)).value;
    doc["prices"] = engine::Json::array({10, 20, 30});
    engine::Resources::Register(kTalentsFile, doc.dump());
    GameConfiguration::setTotalCash(1000);
    Open();
    for (int i = 0; i < 3; ++i) {
        Upgrade();
        talents->UnlockedPopupDisable();
    }
    EXPECT_EQ(GameConfiguration::getTotalCash(), 1000 - 60);
    EXPECT_EQ(PlayerPrefs::GetInt(PrefKey::PriceIndex), 3);
    EXPECT_EQ(Text(talents->upgradePriceText), "Full");
    EXPECT_EQ(Text(talents->upgradeValue), "Upgraded  3  times");
    EXPECT_FALSE(talents->upgradeBtn->interactable());
    Reopen();
    EXPECT_EQ(Text(talents->upgradePriceText), "Full");
    EXPECT_FALSE(talents->upgradeBtn->interactable());
    // Called anyway: nothing past the price list is read or paid.
    talents->UpgradeBtnClick();
    StepSeconds(kRouletteSeconds);
    EXPECT_EQ(GameConfiguration::getTotalCash(), 1000 - 60);
    EXPECT_EQ(PlayerPrefs::GetInt(PrefKey::PriceIndex), 3);
}

TEST_F(TalentsTest, ATapAnywhereHidesTheResult) {
    struct Case {
        const char* name;
        void (*tap)();
    };
    const Case cases[] = {
        {"a tap in a corner",
         [] {
             EXPECT_TRUE(engine::ui::PressAt({20, 20}).delivered);
         }},
        {"a tap over the Back button",
         [] {
             EXPECT_TRUE(engine::ui::PressAt({100, 440}).delivered);
         }},
        {"a click going down", [] { engine::Input::Press(engine::KeyCode::Mouse0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerPrefs::DeleteAll();
        GameConfiguration::setTotalCash(100);
        Open();
        Upgrade();
        ASSERT_TRUE(PopupShown());
        c.tap();
        StepFrames(1);
        engine::Input::Release(engine::KeyCode::Mouse0);
        EXPECT_FALSE(PopupShown());
        // The tap closed the result only: the screen is still open.
        EXPECT_TRUE(talents->gameObject()->activeSelf());
    }
}

// A damaged store never makes the screen read past its tables.
TEST_F(TalentsTest, DamagedStoredCountsReadWithinTheTables) {
    PlayerPrefs::SetInt(PrefKey::PriceIndex, 1000);
    PlayerPrefs::SetInt(GameConfiguration::ItemLevelKey(0), -3);
    Open();
    EXPECT_EQ(Text(talents->upgradePriceText), "Full");
    EXPECT_FALSE(talents->upgradeBtn->interactable());
    EXPECT_EQ(talents->levelCounters.get()[0], 0);
}

}  // namespace
