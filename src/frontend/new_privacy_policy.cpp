// The notice records its one showing when it first runs, not when the player closes it.
#include "frontend/new_privacy_policy.h"

#include "frontend/main_menu_controller.h"
#include "platform/device/application.h"
#include "platform/prefs/prefs_store.h"
#include "platform/settings/settings.h"
#include "state/game_configuration.h"

using namespace engine;

void NewPrivacyPolicy::Start() {
    if (PlayerPrefs::GetInt(PrefKey::OnlyOnce, 0) == 1) gameObject()->SetActive(false);
    PlayerPrefs::SetInt(PrefKey::OnlyOnce, 1);
}

void NewPrivacyPolicy::OpenPrivacyLink() {
    // The page address is the menu's setting; without a menu, the setting itself.
    MainMenuController* menu = MainMenuController::instance.get().get();
    Application::OpenURL(menu ? menu->privacyLink : Settings::Current().privacyUrl);
    gameObject()->SetActive(false);
}
