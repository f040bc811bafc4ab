// The objectives panel and the start of the mission. See on_objectives.h.
#include "mission/on_objectives.h"
#include "crosspromo/cross_promo_client_controller.h"
#include "ads/tark_ads_manager.h"

#include "frontend/top_bar_gameplay.h"
#include "mission/game_stat.h"
#include "mission/my_npc_wave_manager.h"
#include "services/tark_sound_manager.h"

// Holds the game still behind the objectives panel and releases it on OK. Start schedules MyFun,
// which opens the panel and sets the time scale to 0; OkButtonWork closes it, sets the scale back
// to 1 and starts the mission clock. The managers it calls are looked up at the moment of use and
// skipped when absent, so a scene without some of them still gets past the panel.
void OnObjectives::Start() {
    footsteps = engine::FindObjectOfType<engine::fps::Footsteps>();
    Invoke(
        "MyFun", [this] { MyFun(); }, 0.5f);
}

void OnObjectives::MyFun() {
    if (auto* bar = TopBarGameplay::Instance()) bar->ShowTopBar();
    if (ObjectivePanel) ObjectivePanel->SetActive(true);
    engine::Time::setTimeScale(0.0f);
}

void OnObjectives::OkButtonWork() {
    // The environment switched on at set-up is the ground the steps now sound on.
    if (auto* steps = footsteps.get()) steps->RefreshTerrain();
    if (auto* sound = TarkSoundManager::Instance()) sound->PlayBtnClickSound();
    // The waits in this routine count game time, which is still stopped here. They begin to run
    // once the scale is 1 again, so the two calls sound about 0.5 and 2.5 seconds after OK.
    StartCoroutine(PlayStartSFX());
    if (ObjectivePanel) ObjectivePanel->SetActive(false);
    engine::Time::setTimeScale(1.0f);
    if (auto* waves = MyNPCWaveManager::instance->get()) waves->TimeCounterStart();
    if (auto* ads = TarkAdsManager::Instance()) ads->showBanner();
    if (auto* bar = TopBarGameplay::Instance()) bar->HideTopBar();
    GameStat* outcome = GameStat::instance->get();
    if (outcome) outcome->CheckTalents();
    CrossPromoHideIcons();
    if (outcome)
        outcome->CheckAutoShoot();
    else
        engine::Log::Warning("OnObjectives: no outcome controller; talent strip and auto-fire left as they are");
}

engine::Routine OnObjectives::PlayStartSFX() {
    co_await engine::WaitForSeconds(0.5);
    if (auto* sound = TarkSoundManager::Instance()) sound->PlaySound("iSR-Good_Luck");
    co_await engine::WaitForSeconds(2.0);
    if (auto* sound = TarkSoundManager::Instance()) sound->PlaySound("iSR-Go_Go_Go");
}
