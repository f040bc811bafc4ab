// The environment and level selection.
#include "frontend/new_level_selection.h"
#include "crosspromo/cross_promo_client_controller.h"
#include "ads/tark_ads_manager.h"

#include "frontend/main_menu_link.h"
#include "platform/core/input.h"
#include "platform/prefs/prefs_store.h"
#include "state/cash_sum.h"
#include "state/game_configuration.h"

using namespace engine;

namespace {

int UnlockedCount(int environment) { return GameConfiguration::UnlockedLevelCount(environment); }

}  // namespace

std::string NewLevelSelection::LevelLabel(int environment, int level) {
    // Both arguments are 0-based, so environment 1 with level 4 reads "2-5".
    return std::to_string(environment + 1) + "-" + std::to_string(level + 1);
}

// The unlock table decides how many environments the panel has: with six thresholds, 0 to 5 pass
// and 6 is refused.
bool NewLevelSelection::ValidEnvironment(int e) const {
    return e >= 0 && static_cast<std::size_t>(e) < levelsToPlayToUnlockNewEnvironment.size();
}

void NewLevelSelection::OnEnable() {
    GameConfiguration::SetScreenFlags(GameConfiguration::Screen::None);
    ShowCurrentEnvironment();
}

void NewLevelSelection::Start() {
    // The once flag keeps this to a single run per environment; on a later run, writing the level
    // count again would throw the player's progress back to 1.
    if (PlayerPrefs::GetInt(GameConfiguration::OnceEnvironmentKey(currentEnvironment), 0) == 0) {
        // The one-time steps land together: "done" without the first level would lock the
        // environment for good.
        PrefsBatch firstUnlock;
        PlayerPrefs::SetInt(GameConfiguration::UnlockedEnvironmentKey(currentEnvironment), 1);
        PlayerPrefs::SetInt(GameConfiguration::OnceEnvironmentKey(currentEnvironment), 1);
        currentEnvironment = PlayerPrefs::GetInt(GameConfiguration::SelectedEnvironmentKey, 0);
        PlayerPrefs::SetInt(GameConfiguration::CompleteLevelKey(currentEnvironment), 1);
        PlayerPrefs::SetInt(GameConfiguration::SelectedEnvironmentKey, 0);
    }
    ShowCurrentEnvironment();
}

// Paints the buttons from the store, then ends in SetCurrentEnvironment, which stores the choice,
// may unlock the environment and paints again. For a number that call refuses, the state painted
// here is what stays on show.
void NewLevelSelection::ShowCurrentEnvironment() {
    DisableLevels();
    Completed_Level = UnlockedCount(currentEnvironment);
    for (int i = 0; i < Completed_Level && static_cast<std::size_t>(i) < LevelButtons.size(); ++i) {
        SetButtonInteractable(static_cast<std::size_t>(i), true);
        if (static_cast<std::size_t>(i) < lockedImage.size() && lockedImage[i])
            lockedImage[i]->gameObject()->SetActive(false);
    }
    SetLevelsText(currentEnvironment);
    EnvironmentSelectedImage(currentEnvironment);
    SetCurrentEnvironment(currentEnvironment);
}

void NewLevelSelection::SetCurrentEnvironment(int num) {
    // Environment numbers come from the scene's buttons and the store; one that the panel
    // has no row for is refused rather than read past the arrays.
    if (!ValidEnvironment(num)) {
        Log::Warning("NewLevelSelection: no environment " + std::to_string(num));
        return;
    }
    // From here on the number is known to be a row of the unlock table, so the indexing by num
    // below stays in range.
    main_menu_link::Click();
    PlayerPrefs::SetInt(GameConfiguration::SelectedEnvironmentKey, num);
    currentEnvironment = PlayerPrefs::GetInt(GameConfiguration::SelectedEnvironmentKey, 0);
    Log::Info("Selected Environment :  " + std::to_string(currentEnvironment));
    SetLevelsText(currentEnvironment);
    Show(NextButton, false);

    totalPlayedLevels = 0;
    // Sums the unlocked levels of all environments, the chosen one included: counts of 5, 3 and 0
    // give 8, which meets a threshold of 8 but not one of 9.
    for (std::size_t i = 0; i < levelsToPlayToUnlockNewEnvironment.size(); ++i)
        totalPlayedLevels = CashSum(totalPlayedLevels, UnlockedCount(static_cast<int>(i)));

    // Environment 0 is left out, as its first unlock comes from Start. The once flag matters
    // because the block sets the level count to 1: without the test, choosing the environment
    // again would wipe the levels opened since.
    if (num != 0 && totalPlayedLevels >= levelsToPlayToUnlockNewEnvironment[num] &&
        PlayerPrefs::GetInt(GameConfiguration::OnceEnvironmentKey(num), 0) == 0) {
        // Has to come before OpenUnlockedButtons below, which reads the count from the store; that
        // way the first level shows as open on the same tap.
        PrefsBatch unlock;
        PlayerPrefs::SetInt(GameConfiguration::UnlockedEnvironmentKey(num), 1);
        PlayerPrefs::SetInt(GameConfiguration::OnceEnvironmentKey(num), 1);
        PlayerPrefs::SetInt(GameConfiguration::CompleteLevelKey(num), 1);
    }

    // The environments share one row of buttons, so all are closed before the open ones are lit.
    // Going from 5 open levels to 2 would otherwise leave buttons 2 to 4 usable.
    for (std::size_t i = 0; i < LevelButtons.size(); ++i) {
        SetButtonInteractable(i, false);
        if (i < LevelGlows.size()) Show(LevelGlows[i], false);
        if (i < lockedImage.size() && lockedImage[i]) lockedImage[i]->gameObject()->SetActive(true);
    }
    OpenUnlockedButtons(true);

    EnvironmentSelectedImage(currentEnvironment);
    if (EnvironmentInfo && static_cast<std::size_t>(currentEnvironment) < EnvironmentTexts.size())
        EnvironmentInfo->text = EnvironmentTexts[currentEnvironment];
}

// Only opens buttons and never closes one, so a caller that changes environment must close them
// first. The loop stops at the shorter of the stored count and the button list.
void NewLevelSelection::OpenUnlockedButtons(bool withGlowsAndLocks) {
    int count = UnlockedCount(currentEnvironment);
    for (int i = 0; i < count && static_cast<std::size_t>(i) < LevelButtons.size(); ++i) {
        auto idx = static_cast<std::size_t>(i);
        SetButtonInteractable(idx, true);
        if (!withGlowsAndLocks) continue;
        if (idx < LevelGlows.size()) Show(LevelGlows[idx], true);
        if (idx < lockedImage.size() && lockedImage[idx]) lockedImage[idx]->gameObject()->SetActive(false);
    }
}

void NewLevelSelection::SetButtonInteractable(std::size_t i, bool on) {
    // The lists are filled by the scene and may be short or have empty slots; such an index is
    // skipped.
    if (i >= LevelButtons.size() || !LevelButtons[i]) return;
    if (auto* button = LevelButtons[i]->GetComponent<Button>()) button->setInteractable(on);
}

void NewLevelSelection::Update() {
    // The weapon shop opens over this panel without LevelClicked hiding it, so this test leaves
    // the back key alone while the shop is showing.
    if (Input::GetKeyDown(KeyCode::Escape) && !main_menu_link::ItemSelectionPanelShowing()) {
        GoToMenu();
        return;  // the panel is hidden now; nothing else of this frame concerns it
    }
    // The count is read again every frame, so a level unlocked by a video becomes clickable
    // without choosing the environment again.
    OpenUnlockedButtons(false);
}

void NewLevelSelection::LevelClicked(int Num) {
    PlayerPrefs::SetInt(GameConfiguration::LevelNumKey(currentEnvironment), Num);
    // A level is a story mission whatever mode was chosen before: the player may have
    // picked the infinite mode, backed out of the shop and come here.
    PlayerPrefs::SetString(PrefKey::InfiniteMode, "No");
    main_menu_link::Click();
    Log::Info("Current Environment: " + std::to_string(currentEnvironment) +
              "   Current Level: " + std::to_string(Num));
    GoToGunSelection();
    GameConfiguration::SetScreenFlags(GameConfiguration::Screen::ItemSelection);
}

void NewLevelSelection::GoToGunSelection() {
    // No callback is passed and a missing ads manager is skipped, so the way to the shop does not
    // depend on an ad.
    if (auto* ads = TarkAdsManager::Instance()) ads->ShowInterstitial(PlaceholderName::LvlSelectNext);
    Show(GunSelection, true);
    main_menu_link::Click();
}

void NewLevelSelection::GoToMenu() {
    GameConfiguration::SetScreenFlags(GameConfiguration::Screen::MainMenu);
    main_menu_link::ShowMainMenuPanel();
    main_menu_link::TopBarBtnsStatus(true);
    CrossPromoHideIcons();
    CrossPromoShowIcons(ScreeName::MainMenu);
    gameObject()->SetActive(false);
    main_menu_link::Click();
}

// The click itself unlocks nothing; the callback does, and it pays into the environment that is
// current when the answer arrives.
void NewLevelSelection::OnWatchVideoBtnClickLevelUnlock() {
    if (auto* ads = TarkAdsManager::Instance())
        ads->ShowRewardedVideo(PlaceholderName::LvlSelectionRewarded,
                               TarkAdsManager::Bind(this, &NewLevelSelection::LevelUnlockVideoCallback));
}

void NewLevelSelection::LevelUnlockVideoCallback(const std::string& adState, const std::string&) {
    if (adState != kRewardedComplete) return;
    Log::Info("test0 : Rewarded Video Successful");
    int count = UnlockedCount(currentEnvironment);
    // The count doubles as the index of the next closed level: at 3, levels 0 to 2 are open, and
    // storing 4 opens level 3. Once the count reaches levelCount it is no longer raised.
    if (count < GameConfiguration::levelCount.get())
        PlayerPrefs::SetInt(GameConfiguration::CompleteLevelKey(currentEnvironment), count + 1);
    Show(RewardPanel, true);
    Invoke(
        "AwardPanelFalse", [this] { AwardPanelFalse(); }, kRewardBannerSeconds);
    OpenUnlockedButtons(false);
}

void NewLevelSelection::WatchVideoToUnlockMode() {
    if (auto* ads = TarkAdsManager::Instance())
        ads->ShowRewardedVideo(PlaceholderName::LvlSelectionRewarded,
                               TarkAdsManager::Bind(this, &NewLevelSelection::ModeUnlockVideoCallback));
}

void NewLevelSelection::ModeUnlockVideoCallback(const std::string& adState, const std::string&) {
    if (adState != kRewardedComplete) return;
    // Environment 0 is not for sale by video, as Start opens it; 5 is the last of the menu's six
    // environments.
    if (currentEnvironment >= 1 && currentEnvironment <= 5) SetCallAfterWatchVideo(currentEnvironment);
}

// Does not check index itself; the video callback passes only 1 to 5. The once flag is written
// along with the unlock so that SetCurrentEnvironment does not later run its automatic unlock and
// set the level count back to 1.
void NewLevelSelection::SetCallAfterWatchVideo(int index) {
    PrefsBatch unlock;
    PlayerPrefs::SetInt(GameConfiguration::UnlockedEnvironmentKey(index), 1);
    PlayerPrefs::SetInt(GameConfiguration::OnceEnvironmentKey(index), 1);
    // Raises an empty count only: 0 becomes 1, while 4 levels already open stay 4.
    if (UnlockedCount(index) < 1) PlayerPrefs::SetInt(GameConfiguration::CompleteLevelKey(index), 1);
    PlayerPrefs::SetInt(GameConfiguration::SelectedEnvironmentKey, index);
    Log::Info("Modes Unlock  : " +
              std::to_string(PlayerPrefs::GetInt(GameConfiguration::UnlockedEnvironmentKey(index), 0)));
}

void NewLevelSelection::AwardPanelFalse() { Show(RewardPanel, false); }

void NewLevelSelection::SetLevelsText(int num) {
    for (std::size_t i = 0; i < levelsText.size(); ++i)
        if (levelsText[i]) levelsText[i]->text = LevelLabel(num, static_cast<int>(i));
}

// Lights the one marker whose position equals index and hides the others; an index outside the
// list hides them all.
void NewLevelSelection::EnvironmentSelectedImage(int index) {
    for (std::size_t i = 0; i < envirnSelectedImage.size(); ++i)
        Show(envirnSelectedImage[i], static_cast<int>(i) == index);
}

// Touches only whether the buttons can be pressed; glows and lock images are reset in
// SetCurrentEnvironment.
void NewLevelSelection::DisableLevels() {
    for (std::size_t i = 0; i < LevelButtons.size(); ++i) SetButtonInteractable(i, false);
}
