// See generic_popup.h.
#include "frontend/generic_popup.h"

#include "crosspromo/cross_promo_client_controller.h"
#include "services/tark_sound_manager.h"
#include "wallet/cash_bundles_screen.h"

// Fills the shared popup's text, shows it and schedules its hiding. SetMessageText is the entry:
// it hides the cross-promotion icons, activates the panel, picks the wording by type, and starts
// the timer last, after CheckCurrentScene has had the chance to unfreeze a gameplay scene. Callers
// reach the one persistent instance through Instance and must allow for null.
GenericPopup* GenericPopup::Instance() { return _instance->get(); }

void GenericPopup::Awake() { engine::ClaimSingleInstance(this, _instance, engine::KeepAcrossLoads::Yes); }

void GenericPopup::SetMessageText(const std::string& type, const std::string& msg) {
    CrossPromoHideIcons();
    if (genericPopup) genericPopup->SetActive(true);
    // Any type other than the exact text "Success" is worded as a failure, with no sound.
    if (type == "Success") {
        if (messageText) messageText->text = "You Have Been Awarded With \n" + msg;
        if (TarkSoundManager* sound = TarkSoundManager::Instance()) sound->PlaySound("InappSuccess");
    } else if (messageText) {
        messageText->text = "Failed \n" + msg;
        messageText->color = engine::Color::red();
    }
    CheckCurrentScene();
    Invoke(
        "DelayForPopupDisable", [this] { DelayForPopupDisable(); }, kPopupSeconds);
}

void GenericPopup::CheckCurrentScene() {
    sceneName = engine::SceneManager::GetActiveScene().name;
    // The gameplay scenes are "GamePlay_1" to "GamePlay_6": a popup there unfreezes the game,
    // or its hide, timed in game time, would never come.
    if (sceneName == "GamePlay" || sceneName.rfind("GamePlay_", 0) == 0) engine::Time::setTimeScale(1.0f);
}

void GenericPopup::DelayForPopupDisable() {
    engine::Log::Info("Pop up Disable");
    if (genericPopup) genericPopup->SetActive(false);
}

void GenericPopup::ShowIcon() {
    if (auto* screen = CashBundlesScreen::Instance()) screen->ShowIcon();
}
