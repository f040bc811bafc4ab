// The level list's and the weapon shop's calls into the main menu controller.
#include "frontend/main_menu_link.h"

#include "frontend/main_menu_controller.h"
#include "frontend/top_bar_gameplay.h"
#include "platform/engine.h"

namespace main_menu_link {

namespace {
// Reads the class-wide instance afresh on each call instead of keeping the pointer; the result may
// be null, so callers test it before use.
MainMenuController* Menu() { return MainMenuController::instance.get().get(); }
}  // namespace

bool Exists() { return Menu() != nullptr; }
void Click() {
    if (auto* m = Menu()) m->OnButtonClickSound();
}
void ShowMainMenuPanel() {
    if (auto* m = Menu()) Show(m->MainMenuPanel, true);
}
bool ItemSelectionPanelShowing() {
    auto* m = Menu();
    return m && m->ItemSelectionPanel && m->ItemSelectionPanel->activeInHierarchy();
}
void HideItemSelectionPanel() {
    if (auto* m = Menu()) Show(m->ItemSelectionPanel, false);
}
void HideLevelSelectionPanel() {
    if (auto* m = Menu()) Show(m->LevelSelectionPanel, false);
}
void ShowItemSelectionPanel() {
    if (auto* m = Menu()) m->ShowItemSelectionPanel(true);
}
void TopBarBtnsStatus(bool state) {
    if (auto* m = Menu()) m->TopBarBtnsStatus(state);
}
void ShowLoadingScreen() {
    if (auto* m = Menu()) m->ShowLoadingScreen();
}
void GoOnFromWeaponShop() {
    auto* m = Menu();
    if (!m) return;
    // Returns with the top bar untouched: the loading screen and the hiding of the bar belong only
    // to the path without this panel.
    if (m->GernadeMedicPanel) {
        Show(m->GernadeMedicPanel, true);
        return;
    }
    m->ShowLoadingScreen();
    if (auto* bar = TopBarGameplay::Instance()) bar->HideTopBar();
}
// Works without a live menu, as the flag is class-wide. Reading consumes it: after a true, a
// second call gives false until something sets the flag again.
bool TakeIsFromMainMenu() {
    bool was = MainMenuController::isFromMainMenu.get();
    MainMenuController::isFromMainMenu = false;
    return was;
}

}  // namespace main_menu_link
