// The mode choice is written before the player goes on; the mission reads "InfiniteMode".
#include "frontend/mode_selection.h"

#include "crosspromo/cross_promo_client_controller.h"
#include "frontend/main_menu_controller.h"
#include "platform/prefs/prefs_store.h"
#include "state/game_configuration.h"

using namespace engine;

namespace {
MainMenuController* Menu() { return MainMenuController::instance.get().get(); }
void Show(MainMenuController* menu, Ref<GameObject> MainMenuController::*panel, bool on) {
    if (menu) Show(menu->*panel, on);
}
}  // namespace

void ModeSelection::ShowLevelSelection() {
    objectiveLevels = false;
    PlayerPrefs::SetString(PrefKey::InfiniteMode, "No");
    gameObject()->SetActive(false);
    Show(Menu(), &MainMenuController::LevelSelectionPanel, true);
}

void ModeSelection::ShowGunSelection() {
    objectiveLevels = false;
    PlayerPrefs::SetString(PrefKey::InfiniteMode, "Yes");
    gameObject()->SetActive(false);
    Show(Menu(), &MainMenuController::ItemSelectionPanel, true);
}

void ModeSelection::ShowObjectiveLevels() {
    objectiveLevels = true;
    // The objective levels are not the endless mode: the mission behaviours they share read it.
    PlayerPrefs::SetString(PrefKey::InfiniteMode, "No");
    gameObject()->SetActive(false);
    Show(objectiveLevelsPanel, true);
    if (MainMenuController* menu = Menu()) menu->OnButtonClickSound();
}

void ModeSelection::GoToMenu() {
    CrossPromoShowIcons(ScreeName::MainMenu);
    MainMenuController* menu = Menu();
    Show(menu, &MainMenuController::MainMenuPanel, true);
    gameObject()->SetActive(false);
    if (menu) menu->OnButtonClickSound();
}
