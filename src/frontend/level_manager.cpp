// The single-row level list.
#include "frontend/level_manager.h"
#include "ads/tark_ads_manager.h"

#include "frontend/main_menu_link.h"
#include "platform/prefs/prefs_store.h"
#include "state/game_configuration.h"

using namespace engine;

// Shows the levels as one row of buttons and keeps the chosen one in the store. Initialize reads
// the completed count, locks the whole row and lets UnlockCompletedLevels open the first levels
// and mark the newest; it runs at the start and again after a rewarded video. LevelClicked then
// moves the marker and the stored choice among the open levels. Awake wires back, select and
// unlock, whose handlers do nothing when there is no main menu to lead to.
void LevelManager::Awake() {
    instance = Ref<LevelManager>(this);
    Ref<LevelManager> self = this;
    if (backBtn)
        backBtn->onClick.AddListener([self] {
            if (self) self.get()->OnBackBtnCLick();
        });
    if (selectBtn)
        selectBtn->onClick.AddListener([self] {
            if (self) self.get()->OnSelectBtnCLick();
        });
    if (unlockLevelBtn)
        unlockLevelBtn->onClick.AddListener([self] {
            if (self) self.get()->UnlockNextLevel();
        });
}

void LevelManager::Start() { Initialize(); }

// Can be run again at any time, as it rebuilds the row from the store. It also replaces a choice
// the player made with the newest open level.
void LevelManager::Initialize() {
    currLevelsCompleted = PlayerPrefs::GetInt(GameConfiguration::CompletedLevelsKey, 0);
    Log::Info("thse are completed levels sor far : " + std::to_string(currLevelsCompleted));
    PlayerPrefs::SetInt(GameConfiguration::SelectedLevelKey, currLevelsCompleted);
    if (CashTxt) CashTxt->text = std::to_string(GameConfiguration::getTotalCash());
    for (std::size_t i = 0; i < Levels.size(); ++i) {
        if (!Levels[i]) continue;
        if (auto* image = Levels[i]->GetComponent<Image>()) image->sprite = LockedImage;
        SetMarker(i, false);
    }
    UnlockCompletedLevels();
}

// Index and child count are checked here, so callers may pass a level beyond the row or a button
// without a marker.
void LevelManager::SetMarker(std::size_t i, bool on) {
    if (i >= Levels.size() || !Levels[i]) return;
    Transform* t = Levels[i]->transform();
    if (t->childCount() > 1) t->GetChild(1)->gameObject()->SetActive(on);
}

void LevelManager::UnlockCompletedLevels() {
    // Opens level 1 for a new player. The raised count stays in the field and is not stored as
    // completed.
    if (currLevelsCompleted == 0) currLevelsCompleted = 1;
    for (std::size_t i = 0; i < Levels.size(); ++i) {
        if (!Levels[i]) continue;
        // The count is 1-based and i is 0-based: with 3, the indexes 0, 1 and 2 open, labelled 1
        // to 3, the marker goes to index 2 and SelectedLevel becomes 3.
        bool open = static_cast<int>(i) < currLevelsCompleted;
        if (auto* image = Levels[i]->GetComponent<Image>()) image->sprite = open ? UnlockedImage : LockedImage;
        Transform* t = Levels[i]->transform();
        if (t->childCount() > 0)
            if (auto* label = t->GetChild(0)->gameObject()->GetComponent<Text>()) label->text = std::to_string(i + 1);
        SetMarker(i, false);
    }
    if (currLevelsCompleted >= 1) SetMarker(static_cast<std::size_t>(currLevelsCompleted - 1), true);
    // Replaces the value Initialize stored, which may have been 0, so SelectedLevel ends up at 1
    // or more for a new player.
    PlayerPrefs::SetInt(GameConfiguration::SelectedLevelKey, currLevelsCompleted);
}

// A tap on a locked level changes nothing but still clicks.
void LevelManager::LevelClicked(int val) {
    if (val >= 1 && val <= currLevelsCompleted) {
        PlayerPrefs::SetInt(GameConfiguration::SelectedLevelKey, val);
        unSelectAll(val);
    }
    main_menu_link::Click();
}

// Clears the markers and then sets the one of level val, given 1-based; a val below 1 leaves none
// on.
void LevelManager::unSelectAll(int val) {
    for (std::size_t i = 0; i < Levels.size(); ++i) SetMarker(i, false);
    if (val >= 1) SetMarker(static_cast<std::size_t>(val - 1), true);
}

void LevelManager::OnBackBtnCLick() {
    if (!main_menu_link::Exists()) return;
    main_menu_link::Click();
    main_menu_link::HideLevelSelectionPanel();
    // The list closes with the level panel it stands on, and the menu it came from shows
    // again: otherwise Back leaves an empty screen, and the next Start finds the list open.
    gameObject()->SetActive(false);
    main_menu_link::ShowMainMenuPanel();
    main_menu_link::TopBarBtnsStatus(true);
}

// Stores nothing, since the choice is already in SelectedLevel from Initialize or LevelClicked.
void LevelManager::OnSelectBtnCLick() {
    if (!main_menu_link::Exists()) return;
    main_menu_link::Click();
    main_menu_link::ShowItemSelectionPanel();
}

void LevelManager::UnlockNextLevel() {
    if (!main_menu_link::Exists()) return;
    main_menu_link::Click();
    if (auto* ads = TarkAdsManager::Instance())
        ads->ShowRewardedVideo(PlaceholderName::RewardedLocation1,
                               TarkAdsManager::Bind(this, &LevelManager::UnlockLevelVideoCallback));
}

void LevelManager::UnlockLevelVideoCallback(const std::string& adState, const std::string&) {
    if (adState != kRewardedComplete) return;
    Log::Info("test0 : Rewarded Video Successful");
    // Stops at the length of the row. For a new player the field is 1, so 2 is stored and level 2
    // opens; with 5 buttons and 5 open nothing is written.
    if (currLevelsCompleted < static_cast<int>(Levels.size()))
        PlayerPrefs::SetInt(GameConfiguration::CompletedLevelsKey, currLevelsCompleted + 1);
    Initialize();
}
