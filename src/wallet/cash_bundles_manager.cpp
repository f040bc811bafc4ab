// The cash-bundle manager: balance changes and their fan-out to sound, labels and listener.
#include "wallet/cash_bundles_manager.h"

#include "platform/prefs/prefs_store.h"
#include "state/game_configuration.h"
#include "wallet/cash_plus_button.h"
#include "wallet/rewards_by_videos.h"

using namespace engine;

void cashBundlesManager::Awake() {
    if (!instance.get()) {
        instance = Ref<cashBundlesManager>(this);
        DontDestroyOnLoad(gameObject());
    }
    if (instance.get().get() != this)
        Log::Error("Violation of Singelton pattern " + gameObject()->name() + " (cashBundlesManager)");
}

void cashBundlesManager::Start() { CASH_STR = CASH_STR_ASSIGN; }

void cashBundlesManager::addCash(int cashi) {
    GameConfiguration::AddToIntKey(CASH_STR.get(), cashi);
    if (auto* live = instance.get().get()) live->allRefreshes();
}

void cashBundlesManager::setCash(int cashi) {
    Log::Info("prefs   " + std::to_string(cashi));
    PlayerPrefs::SetInt(CASH_STR.get(), cashi);
    // Without a live manager the new balance stands and the labels catch up next frame,
    // as after addCash; there is no one to play the coin sound.
    if (auto* live = instance.get().get()) live->allRefreshes();
}

int cashBundlesManager::getCash() { return PlayerPrefs::GetInt(CASH_STR.get(), 0); }

void cashBundlesManager::setRefreshDelegate(std::function<void()> methodName) {
    refreshDelegate = std::move(methodName);
}

void cashBundlesManager::showCashBundle() {
    if (auto* live = instance.get().get()) live->showHideCashBundle(true);
}

void cashBundlesManager::hideCashBundleS() {
    if (auto* live = instance.get().get()) live->showHideCashBundle(false);
}

void cashBundlesManager::popub_message(const std::string& msg) {
    if (!instance.get()) return;
    // The screen's panel controller sits under the manager's canvas, shown or not.
    if (auto* panel = instance->get()->GetComponentInChildren<IN_APP_GameCont>(true)) panel->popup_dg(msg);
}

void cashBundlesManager::allRefreshes() {
    if (coinRefreshSound) coinRefreshSound->Play();
    cashPlusButton::refreshSt(true);
    // The listener belongs to another screen; whatever goes wrong in it must not undo the
    // balance change that was just made.
    try {
        if (refreshDelegate.get()) refreshDelegate.get()();
    } catch (...) {}
}

void cashBundlesManager::showHideCashBundle(bool booleanV) {
    if (booleanV) {
        if (canvasGameobject) {
            canvasGameobject->SetActive(true);
            if (canvasGameobject->transform()->childCount() > 0)
                canvasGameobject->transform()->GetChild(0)->gameObject()->SetActive(true);
        }
        if (TOPBAR) TOPBAR->SetActive(true);
    } else {
        if (TOPBAR) TOPBAR->SetActive(false);
        if (canvasGameobject) canvasGameobject->SetActive(false);
    }
}
