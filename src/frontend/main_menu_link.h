// The few things the level list and the weapon shop ask of the main menu, in one place.
// Every call tests that a live menu controller exists and skips otherwise, as the screens'
// rules say ("if the main menu exists").
#pragma once

namespace main_menu_link {

bool Exists();
void Click();  // the menu's click sound
void ShowMainMenuPanel();
bool ItemSelectionPanelShowing();  // false without a menu
void HideItemSelectionPanel();
void HideLevelSelectionPanel();
void ShowItemSelectionPanel();  // the menu's ShowItemSelectionPanel(true)
void TopBarBtnsStatus(bool state);
void ShowLoadingScreen();
// After the weapon shop: the grenade and medikit screen when the menu has one (its Next then
// loads the mission), else the loading screen at once with the top bar hidden.
void GoOnFromWeaponShop();
// The menu's isFromMainMenu, read and cleared in one step.
bool TakeIsFromMainMenu();

}  // namespace main_menu_link
