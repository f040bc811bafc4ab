// The mission outcome controller. See game_stat.h.
#include "mission/game_stat.h"
#include "crosspromo/cross_promo_client_controller.h"
#include "ads/tark_ads_manager.h"

#include <array>

#include "analytics/tark_analytics_manager.h"
#include "mission/level_index.h"
#include "mission/my_npc_wave_manager.h"
#include "platform/audio/audio.h"
#include "platform/kits/fps/player.h"
#include "platform/kits/fps/weapons.h"
#include "platform/prefs/prefs_store.h"
#include "services/tark_sound_manager.h"
#include "state/game_configuration.h"

using engine::Log;

namespace {

// Silent when the scene has no sound manager; the click is an extra that callers do not depend on.
void PlayClick() {
    if (auto* sound = TarkSoundManager::Instance()) sound->PlayBtnClickSound();
}

// Talent texts by level 1..4; the rapid-fire row really carries no % sign at levels 3 and 4.
using TalentTexts = std::array<const char*, 4>;
// The figures match the hit points that TalentBonus::HitPoints adds for the same levels, so a
// change to one table needs the same change in the other.
constexpr TalentTexts kHealthTexts{"15%", "30%", "45%", "60%"};
constexpr TalentTexts kBulletTexts{"15%", "30%", "45%", "60%"};
constexpr TalentTexts kRapidFireTexts{"15%", "35%", "50", "60"};
constexpr TalentTexts kReloadTexts{"10%", "20%", "30%", "40%"};
// MoreCoins works out the paid percentage as level times 15, which gives these same four figures;
// keep the two in step.
constexpr TalentTexts kCoinTexts{"15%", "30%", "45%", "60%"};

// Shows one talent's entry with the text for its level: level 2 reads texts[1]. A level of 0 or
// below leaves the entry as it was, and a level above 4 shows the entry but keeps whatever text it
// already carries, as the table has no row for it.
void ShowTalent(int level, const engine::Ref<engine::GameObject>& entry, const engine::Ref<engine::Text>& text,
                const TalentTexts& texts) {
    if (level <= 0) return;
    Show(entry, true);
    if (level <= 4 && text) text->text = texts[level - 1];
}

}  // namespace

void GameStat::Awake() {
    // Both flags live outside this object and outlast a scene load. If isGameFailed stayed set
    // from the last mission, FailFun would return at once and the new mission could not be lost.
    GameConfiguration::isGameFailed = false;
    GameConfiguration::isGameComplete = false;
    // Writes the default only when the key is absent, so a choice the player has already stored
    // survives.
    if (!engine::PlayerPrefs::HasKey(PrefKey::Autoshoot)) GameConfiguration::SetIntegerKeyValue(PrefKey::Autoshoot, 0);
    GameConfiguration::SetScreenFlags(GameConfiguration::Screen::GamePlay);
    CrossPromoHideIcons();
    // The offer stays hidden until the fourth completion of the cycle brings it up in
    // CheckConditions.
    Show(tryWeaponBtn, false);
}

void GameStat::Start() {
    weaponBehavior = engine::FindObjectOfType<engine::fps::WeaponBehavior>();
    // An object that does not get the single-instance claim stops here, before it touches the time
    // scale or the reward text.
    if (!SingleTon()) return;
    // The pause and result panels leave the time scale at 0, and Next and Restart reload the scene
    // without raising it, so the fresh scene has to start the clock itself.
    engine::Time::setTimeScale(1.0f);
    // Read once here and kept: CompleteFun later moves the stored level on, but the reward still
    // has to come from the level that was played.
    SelectedLevel = LevelIndex::Stored();
    DummyVar = 0;
    if (RewardText) RewardText->text = std::to_string(RewardOfSelectedLevel());
    if (doubleRewardedVideoBtn) doubleRewardedVideoBtn->setInteractable(true);
}

// The result panels mute the listener, which is global; without this the silence would follow the
// player into the next scene.
void GameStat::OnDisable() { engine::AudioListener::volume = 1.0f; }

// Claims the shared instance for this scene alone, as every gameplay scene brings its own
// controller with its own panels.
bool GameStat::SingleTon() { return engine::ClaimSingleInstance(this, instance, engine::KeepAcrossLoads::No); }

int GameStat::RewardOfSelectedLevel() const {
    // A negative index means there is no entry to read, so the reward falls back to 0 rather than
    // reading past the table.
    const int index = LevelIndex::ClampToTable(SelectedLevel, RewardOfLevels.size(), "RewardOfLevels");
    return index < 0 ? 0 : RewardOfLevels[static_cast<std::size_t>(index)];
}

// Credits a won mission: pays the reward, moves the unlock and the stored level on, then hands
// over to CheckConditions for the panels. Everything stored is committed before a panel or an ad
// can appear, so what follows cannot cost the player the win.
void GameStat::CompleteFun() {
    if (auto* sound = TarkSoundManager::Instance()) sound->PlaySound("iSR-Well_Done");
    if (auto* waves = MyNPCWaveManager::instance->get()) waves->useTime = false;

    // The reward and the unlock land together.
    engine::PrefsBatch rewardAndUnlock;
    GameConfiguration::AddCash(RewardOfSelectedLevel());

    // Both indexes count from 0, which is why the event names below add 1 to them.
    const int e = LevelIndex::StoredEnvironment();
    const int c = LevelIndex::StoredFor(e);
    const std::string completedKey = GameConfiguration::CompleteLevelKey(e);
    const int completed = GameConfiguration::UnlockedLevelCount(e);
    Log::Info("Current Level Number : " + std::to_string(c));
    Log::Info("Completed Level Number : " + std::to_string(completed));

    // Only winning the furthest level reached moves the unlock on; replays change nothing.
    if (c + 1 == completed) {
        // With level index 2 won and 3 levels unlocked, 2 + 1 equals 3 and the count becomes 4.
        // Once the count has reached levelCount it stays there, though the completion event is
        // still logged.
        if (completed < GameConfiguration::levelCount)
            GameConfiguration::SetIntegerKeyValue(completedKey, completed + 1);
        if (auto* analytics = TarkAnalyticsManager::Instance())
            analytics->LogEvent("Episode-" + std::to_string(e + 1) + "-level-" + std::to_string(c + 1) + "-complete");
    }
    // Runs for replays too, so Next leads to the level after the one just played: winning index 2
    // stores 3.
    GameConfiguration::SetIntegerKeyValue(GameConfiguration::LevelNumKey(e), c + 1);
    rewardAndUnlock.Commit();
    // Kept because the stored level now names the following one; Restart writes this index back to
    // play the same level again.
    wonLevel_ = c;

    if (auto* ads = TarkAdsManager::Instance()) ads->hideBanner();
    CheckConditions();
}

// Ends the loan of a tried weapon by selecting the remembered one again. Both outcomes call it,
// CheckConditions for a win and FailFun for a loss, so a loan covers one finished mission. It does
// nothing when no weapon is lent.
void GameStat::HandBackTriedWeapon() {
    if (GameConfiguration::GetIntegerKeyValue(PrefKey::TryWeapon) != 1) return;
    // Together, or a kill in between leaves the lent weapon selected for good.
    engine::PrefsBatch handBack;
    GameConfiguration::SetIntegerKeyValue(PrefKey::SelectedGun, engine::fps::PlayerWeapons::rememberedWeaponNumber);
    GameConfiguration::SetIntegerKeyValue(PrefKey::TryWeapon, 0);
}

void GameStat::CheckConditions() {
    // Comes before the cycle below, so it ends the loan of the mission just played and cannot
    // touch a new one, which the fourth step offers afterwards.
    HandBackTriedWeapon();

    // Raised before the switch, so the first win of a run lands in case 1. The fourth step sets it
    // back to 0, which makes the fifth win start at case 1 again.
    ++levelCompleteCounter;
    Log::Info("Level Complete Counter : " + std::to_string(levelCompleteCounter.get()));
    switch (levelCompleteCounter.get()) {
        case 1:
            // The gift panel leads on to the complete panel when it closes.
            Show(giftPanel, true);
            break;
        case 2: LevelCompletePanelActive(); break;
        case 3:
            // The rating request is left out once a rating is stored; the complete panel follows
            // either way.
            if (GameConfiguration::GetIntegerKeyValue(PrefKey::Rated) == 0) Show(RateUsPanel, true);
            LevelCompletePanelActive();
            break;
        case 4:
            LevelCompletePanelActive();
            Show(tryWeaponBtn, true);
            // Puts the offer back to its unused look, with the video picture shown and the weapon
            // picture hidden, since GaveTryWeapon swaps the two and switches the button off.
            if (tryWeaponImage) tryWeaponImage->gameObject()->SetActive(false);
            if (watchVideoImage) watchVideoImage->gameObject()->SetActive(true);
            if (tryWeaponBtn)
                if (auto* button = tryWeaponBtn->GetComponent<engine::Button>()) button->setInteractable(true);
            levelCompleteCounter = 0;
            break;
        default:
            // Only reachable if the counter was moved from outside the cycle; start it again.
            Log::Warning("Level Complete Counter out of its cycle; starting again");
            levelCompleteCounter = 0;
            LevelCompletePanelActive();
            break;
    }
}

void GameStat::LevelCompletePanelActive() {
    // The rate-us panel may close while the cycle's own call is still waiting: one panel,
    // one interstitial.
    if (IsInvoking("Complete1")) return;
    // The name has to stay the same string that IsInvoking asks for above, or the guard against a
    // second panel stops working.
    Invoke(
        "Complete1", [this] { Complete1(); }, 2.0f);
}

// Brings up the complete panel, starts the stats and bonus waits, then freezes the game and mutes
// it. The waits started here count real time, so they still end while the time scale is 0.
void GameStat::Complete1() {
    CrossPromoHideIcons();
    CrossPromoShowIcons(ScreeName::GamePlay);
    Show(CompletePanel, true);
    StartCoroutine(EnableStatsPanelCR());
    // The result panel freezes game time at once, so a game-time wait would never pay the
    // bought talent; the bonus waits in real time instead.
    if (GameConfiguration::GetIntegerKeyValue(GameConfiguration::ItemUnlockedKey(1)) == 1) {
        // Marks the bonus as owed from this moment, so leaving through Next, Restart or Home pays
        // it even if the wait below has not ended. Leaving from the pause panel finds the flag
        // unset and pays nothing.
        moreCoinsDue_ = true;
        StartCoroutine(MoreCoinsCR());
    }
    if (auto* ads = TarkAdsManager::Instance()) ads->ShowInterstitial(PlaceholderName::GamePlayComplete);
    CrossPromoHideIcons();
    CrossPromoShowIcons(ScreeName::GamePlay);
    engine::Time::setTimeScale(0.0f);
    engine::AudioListener::volume = 0.0f;
}

// Pays the bonus after ten real seconds on the panel. If a leaving button has paid it first, the
// latch in MoreCoins turns this call into nothing.
engine::Routine GameStat::MoreCoinsCR() {
    co_await engine::WaitForSecondsRealtime(10.0);
    MoreCoins();
}

void GameStat::FailFun(const std::string& Failtype) {
    // One outcome per mission: a second failure (the clock and a death in the same moment) or
    // a failure after the win was credited (the player's own grenade during the flag timer)
    // would pay the level cash again and freeze the game before the win completes.
    if (GameConfiguration::isGameFailed) return;
    if (auto* waves = MyNPCWaveManager::instance->get(); waves && waves->WinCredited()) {
        Log::Info("GameStat: the mission is already won; the failure by " + Failtype + " is ignored");
        return;
    }
    // Set before the delayed panel is scheduled, so a second failure during the wait is turned
    // away by the test at the top.
    GameConfiguration::isGameFailed = true;
    CrossPromoHideIcons();
    CrossPromoShowIcons(ScreeName::GamePlay);
    // Fail1 runs 2.5 seconds later and has no argument of its own, so the cause waits here for its
    // event name.
    FailDueTo = Failtype;
    if (auto* waves = MyNPCWaveManager::instance->get()) waves->GameFailrComplete();
    if (auto* ads = TarkAdsManager::Instance()) ads->hideBanner();
    // A lost mission uses up the loan just as a won one does.
    HandBackTriedWeapon();
    Invoke(
        "Fail1", [this] { Fail1(); }, 2.5f);
}

// Shows the fail panel for the mode in play. Infinite mode has its own panel, without the stats
// panel and with an event that names no level; otherwise the event carries episode, level and
// cause.
void GameStat::Fail1() {
    if (GameConfiguration::GetStringKeyValue(PrefKey::InfiniteMode) == "Yes") {
        Show(FailPanelInifiniteMode, true);
        // Behind the same presence test as every other event: a missing manager is no crash.
        if (auto* analytics = TarkAnalyticsManager::Instance()) analytics->LogEvent("Infinite Mode Level Fail!!!");
    } else {
        Show(FailPanel, true);
        StartCoroutine(EnableStatsPanelCR());
        if (auto* analytics = TarkAnalyticsManager::Instance()) {
            // For environment 0, level index 2 and the cause "health", the event reads
            // "Episode-1-level-3-failed-health".
            const int e = LevelIndex::StoredEnvironment();
            const int c = LevelIndex::StoredFor(e);
            analytics->LogEvent("Episode-" + std::to_string(e + 1) + "-level-" + std::to_string(c + 1) + "-failed-" +
                                FailDueTo);
        }
    }
    if (auto* ads = TarkAdsManager::Instance()) ads->ShowInterstitial(PlaceholderName::GamePlayFail);
    engine::Time::setTimeScale(0.0f);
    CrossPromoHideIcons();
    CrossPromoShowIcons(ScreeName::GamePlay);
    engine::AudioListener::volume = 0.0f;
}

engine::Routine GameStat::EnableStatsPanelCR() {
    // Real time, because both callers set the time scale to 0 right after starting this.
    co_await engine::WaitForSecondsRealtime(1.0);
    Show(StatsPanel, true);
}

void GameStat::WatchVideoForDoubleReward() {
    if (auto* ads = TarkAdsManager::Instance())
        ads->ShowRewardedVideo(PlaceholderName::LvlSelectionRewarded,
                               TarkAdsManager::Bind(this, &GameStat::DoubleRewardCallback));
}

// Pays through the wave manager's DoubleCash and then switches the button off, which is what turns
// a repeated callback away.
void GameStat::DoubleRewardCallback(const std::string& adState, const std::string& adTag) {
    if (adState != kRewardEarned) {
        Log::Info("GameStat: double reward not paid, video state " + adState + " (" + adTag + ")");
        return;
    }
    // The button is the only gate: once it is off, a second callback pays nothing more.
    if (doubleRewardedVideoBtn && !doubleRewardedVideoBtn->interactable()) return;
    if (auto* waves = MyNPCWaveManager::instance->get()) waves->DoubleCash();
    if (doubleRewardedVideoBtn) doubleRewardedVideoBtn->setInteractable(false);
}

void GameStat::MoreCoins() {
    // Both the timed wait and the leaving buttons end up here; the latch lets the first of them
    // pay and the other pass.
    if (moreCoinsPaid_) return;
    if (GameConfiguration::GetIntegerKeyValue(GameConfiguration::ItemUnlockedKey(1)) != 1) return;
    moreCoinsPaid_ = true;
    coinsLvl = GameConfiguration::GetIntegerKeyValue(GameConfiguration::ItemLevelKey(1));
    // Level 3 gives 45. A level outside 1..4 leaves the percentage as it stood, which is 0 unless
    // it was set elsewhere.
    if (coinsLvl >= 1 && coinsLvl <= 4) percentageCoins = coinsLvl * 15;
    Show(moreCoinsBtn, true);
    if (moreCoinsText) moreCoinsText->text = "+" + std::to_string(percentageCoins) + "%";
    if (auto* waves = MyNPCWaveManager::instance->get()) waves->AddMoreCoins(percentageCoins);
}

void GameStat::WatchVideoForTryWeapon() {
    // Drawn before the video is requested, because the callback brings back just a state and a
    // tag; TryWeaponCallback reads the number from this field.
    randomNumberForWeapon = engine::Random::Range(6, 10);
    if (auto* ads = TarkAdsManager::Instance())
        ads->ShowRewardedVideo(PlaceholderName::LvlSelectionRewarded,
                               TarkAdsManager::Bind(this, &GameStat::TryWeaponCallback));
}

void GameStat::TryWeaponCallback(const std::string& adState, const std::string& adTag) {
    if (adState != kRewardEarned) {
        Log::Info("GameStat: try weapon not lent, video state " + adState + " (" + adTag + ")");
        return;
    }
    GaveTryWeapon(randomNumberForWeapon);
}

// Lends one of the weapons 6..9 and shows its picture on the offer. Another index lends nothing,
// but the button is switched off in both cases, so the offer cannot be used twice.
void GameStat::GaveTryWeapon(int index) {
    if (index >= 6 && index <= 9) {
        {
            // Both keys go together: the selected gun alone would look like the player's own
            // choice, and HandBackTriedWeapon would not undo it. The gun in hand does not change
            // now, as the weapons hook reads the selection when the next scene creates its
            // weapons.
            engine::PrefsBatch lend;
            GameConfiguration::SetIntegerKeyValue(PrefKey::SelectedGun, index);
            GameConfiguration::SetIntegerKeyValue(PrefKey::TryWeapon, 1);
        }
        if (watchVideoImage) watchVideoImage->gameObject()->SetActive(false);
        if (tryWeaponImage) {
            tryWeaponImage->gameObject()->SetActive(true);
            // The pictures start at weapon 6, so weapon 6 uses entry 0 and weapon 9 entry 3. The
            // range test above keeps the subtraction from going below 0 before the cast.
            const auto picture = static_cast<std::size_t>(index - 6);
            if (picture < weaponSrpites.size())
                tryWeaponImage->sprite = weaponSrpites[picture];
            else
                Log::Warning("GameStat: weaponSrpites has no picture " + std::to_string(picture) + " for weapon " +
                             std::to_string(index));
        }
    }
    if (tryWeaponBtn)
        if (auto* button = tryWeaponBtn->GetComponent<engine::Button>()) button->setInteractable(false);
}

// Shows the strip of bought talents, on the pause strip or the gameplay strip depending on
// isPause. The health and weapon levels are those the kit's start hooks copied onto the player and
// the weapon, so they have to have run first.
void GameStat::CheckTalents() {
    if (GameConfiguration::GetIntegerKeyValue(PrefKey::CombatValue) <= 0) return;
    const engine::Ref<engine::GameObject>& bar = isPause ? talentsBarForPause : talentsBar;
    Show(bar, true);
    // One set of entries serves both strips: they stand on the strip being shown.
    if (bar)
        for (const engine::Ref<engine::GameObject>* entry : {&healthObject, &moreCoinsObject, &moreBulletsObject,
                                                             &rapidReloadObject, &rapidFireObject, &morePowerObject})
            if (*entry) (*entry)->transform()->SetParent(bar->transform(), false);

    // The more-coins level is otherwise read only when its bonus is paid, after the mission.
    if (GameConfiguration::GetIntegerKeyValue(GameConfiguration::ItemUnlockedKey(GameConfiguration::ExtraCoins)) == 1)
        coinsLvl =
            GameConfiguration::GetIntegerKeyValue(GameConfiguration::ItemLevelKey(GameConfiguration::ExtraCoins));

    if (fPSPlayer) ShowTalent(fPSPlayer->healthLevel, healthObject, health, kHealthTexts);
    // Start looks this weapon up in the scene; without one, the three weapon talents are passed
    // over and the others still show.
    if (weaponBehavior) {
        ShowTalent(weaponBehavior->ammoLevel, moreBulletsObject, moreBullets, kBulletTexts);
        ShowTalent(weaponBehavior->fireRateLevel, rapidFireObject, rapidFire, kRapidFireTexts);
        ShowTalent(weaponBehavior->reloadLevel, rapidReloadObject, rapidReload, kReloadTexts);
    }
    ShowTalent(coinsLvl, moreCoinsObject, moreCoins, kCoinTexts);

    Invoke(
        "DisableTalentsBar", [this] { DisableTalentsBar(); }, 2.0f);
}

void GameStat::DisableTalentsBar() { Show(talentsBar, false); }

void GameStat::CheckAutoShoot() {
    // Falls back to the kit's current player when the scene has not wired one in.
    engine::fps::FPSPlayer* player = fPSPlayer ? fPSPlayer.get() : engine::fps::FPSPlayer::Current();
    if (!player) {
        Log::Warning("GameStat: no player to switch auto-fire on");
        return;
    }
    // The kit's auto-fire hook stores the switch and shows the fire buttons again.
    player->ToggleAutoFire();
}

// The argument is the visibility itself: true shows the fire buttons and false hides them.
void GameStat::FireBtnDisable(bool state) {
    for (auto& button : fireBtns) Show(button, state);
}

void GameStat::PauseFun() {
    // Has to be set before CheckTalents, which picks the strip by it.
    isPause = true;
    CheckTalents();
    PlayClick();
    Show(PausePanel, true);
    CrossPromoHideIcons();
    CrossPromoShowIcons(ScreeName::GamePlay);
    if (auto* ads = TarkAdsManager::Instance()) {
        ads->ShowInterstitial(PlaceholderName::PauseBtn);
        ads->hideBanner();
    }
    engine::Time::setTimeScale(0.0f);
}

// Takes back what PauseFun did, and clears isPause so that the next CheckTalents uses the gameplay
// strip again.
void GameStat::ResumeFun() {
    isPause = false;
    PlayClick();
    Show(PausePanel, false);
    CrossPromoHideIcons();
    if (auto* ads = TarkAdsManager::Instance()) ads->showBanner();
    engine::Time::setTimeScale(1.0f);
}

void GameStat::SetTimeScaleToZero() {
    // Stops the clock again only while the pause panel is really on screen; otherwise a call would
    // freeze a running mission.
    if (PausePanel && PausePanel->activeInHierarchy()) engine::Time::setTimeScale(0.0f);
}

void GameStat::PayDueBonusBeforeLeaving() {
    // The bonus waits on the panel for the player to see it come; leaving earlier must not
    // cost it, as the scene load ends the wait.
    if (moreCoinsDue_) MoreCoins();
}

// Reloads the scene being played. There is no level to pass along: CompleteFun has already stored
// the next one, and Start reads it in the fresh scene.
void GameStat::Next() {
    PayDueBonusBeforeLeaving();
    PlayClick();
    Show(LoadingPanel, true);
    CrossPromoHideIcons();
    CrossPromoShowIcons(ScreeName::Loading);
    DummyVar = 1;
    engine::SceneManager::LoadScene(engine::SceneManager::GetActiveScene().buildIndex);
}

void GameStat::Restart() {
    PayDueBonusBeforeLeaving();
    // A win has already moved the stored level on for Next; Restart plays the level again.
    if (wonLevel_ >= 0)
        GameConfiguration::SetIntegerKeyValue(GameConfiguration::LevelNumKey(LevelIndex::StoredEnvironment()),
                                              wonLevel_);
    PlayClick();
    Show(LoadingPanel, true);
    CrossPromoShowIcons(ScreeName::Loading);
    if (auto* ads = TarkAdsManager::Instance()) ads->ShowInterstitial(PlaceholderName::RetryBtn);
    engine::SceneManager::LoadScene(engine::SceneManager::GetActiveScene().buildIndex);
}

void GameStat::Home() {
    PayDueBonusBeforeLeaving();
    // Raised before the click, which would otherwise be muted when coming from a result panel.
    engine::AudioListener::volume = 1.0f;
    PlayClick();
    Show(LoadingPanel, true);
    CrossPromoShowIcons(ScreeName::Loading);
    engine::SceneManager::LoadScene("MainMenu");
    if (auto* ads = TarkAdsManager::Instance()) ads->ShowInterstitial(PlaceholderName::HomeBtn);
}

engine::Routine GameStat::DisableHeadShot() {
    co_await engine::WaitForSecondsRealtime(2.0);
    Show(headShotImage, false);
}

void GameStat::WeaponSelectionPanel() {
    // Toggles on the panel's own switch, not on whether it is visible, so a hidden parent does not
    // upset the alternation.
    if (weaponSelectionPanel) weaponSelectionPanel->SetActive(!weaponSelectionPanel->activeSelf());
}
