// Builders for the menu panels that the main menu scene and the gameplay scene place under
// their own canvases: the environment and level selection, the weapon shop, cash labels,
// the wallet service and the in-mission weapon panel.
//
// Each builder creates its objects under `parent` (the caller's canvas or panel), reads and
// checks its content file (resources/content/environments.json, shop.json) and throws
// engine::ContentError naming the file, the entry and the problem when it is wrong. Objects
// that a game class holds in a named field are named after the field; the rest are named
// below so that `drive` scripts and tests can reach them.
#pragma once

#include <functional>
#include <string>

#include "platform/engine.h"
#include "scenes/content/main_menu_content.h"

class NewLevelSelection;
class ItemSelectionManager;
class cashPlusButton;
class cashBundlesManager;
class CashBundlesScreen;
class GamePlayWeaponSelection;
class Loading;

// "LevelSelectionPanel" carrying NewLevelSelection. Environment buttons "Environment_1" to
// "Environment_6" (each with its highlight child "Selected"), level buttons "Level_1" to
// "Level_20" (children "Label", "Lock", "Glow"), "LevelSelectionBackBtn" (GoToMenu),
// "LevelVideoBtn" (one more level for a video), "ModeVideoBtn" (unlock the environment on
// show for a video), "NextButton", "RewardPanel" (hidden) and the text "EnvironmentInfo".
// `gunSelection` is the weapon shop panel opened after a level is chosen (may be null and
// set later through the returned panel's `GunSelection`).
//
// Build this panel before the weapon shop: both hear the back key in the same frame, and the
// level list must see the shop still open so that one press closes only the shop.
NewLevelSelection* BuildLevelSelectionPanel(engine::Transform* parent, engine::GameObject* gunSelection);

// "ItemSelectionPanel" carrying ItemSelectionManager, with the 17 shop entries of shop.json.
// Entry buttons "Entry_<code>" (children "SelectedIndicator", "Lock", "NewGunSpecs"; a tap
// shows the entry and stores its weapon number under "Selected_Gun"), the models
// "Gun_<code>" under "itemViewCamera", arrows "NextItemBtn" / "PrevItemBtn", "selectBtn",
// "purchaseBtn", "coinsBtn", "ItemSelectionBackBtn", "ItemVideoBtn" (cash gift),
// "HideShowBtn" (label "hideShowTxt") toggling "hideShowPanel", the texts "itemNameTxt",
// "itemDescriptionTxt", "itemPriceTxt", the stat bars "damageFiller" ... "mobilityFiller" and
// their numbers "damage", "accurracy", "range", "fireRate", "mobility", and last (drawn over
// the rest) the notice "SorryPanel" (hidden; the text "SorryText" reads `notEnoughCash`, the
// button "SorryCloseBtn" closes it) that a purchase with too little cash shows.
ItemSelectionManager* BuildItemSelectionPanel(engine::Transform* parent, const std::string& notEnoughCash);

// A cash label: an object named `name` with a Text (its `cashText`) and a cashPlusButton.
cashPlusButton* BuildCashLabel(engine::Transform* parent, const std::string& name);

// The wallet service of the cash-bundle screen, a root object "cashBundlesManager" that
// survives scene loads: the screen's root "CashBundleCanvas" (hidden; first child
// "CashBundlePanel"), its top bar "TOPBAR" and the coin sound. `balanceKey` is the
// manager's CASH_STR_ASSIGN ("PlayerCash" by default; "Cash" makes it the player's wallet).
// Put it in the first scene of the run.
cashBundlesManager* BuildCashBundlesManager(const std::string& balanceKey = "PlayerCash");
// On "CashBundlePanel" (a backdrop): the offers "FreeClaimBtn", "VideoBundleBtn" and
// "LargeBundleBtn" (functionVideo 0, 1, 2; their labels are the captions), "CoinsVideoBtn",
// "CloseCashBundleBtn", the overlay "blackOut" and "panelConfirmation" ("confirmCash",
// "ConfirmOkBtn"), both hidden.

// The cash screen, a root canvas "CashBundlesScreen" that survives scene loads: "_UIRoot"
// (hidden) with "_ClaimFreeBtn", "WatchVideoCoinsBtn", "_3VideosBtn" and "CloseCashScreenBtn".
CashBundlesScreen* BuildCashBundlesScreen();

// The in-mission weapon panel "GamePlayWeaponSelection": buttons "Weapon_1" to "Weapon_17"
// (index = weapon number - 1; children "Label" and "Lock"). A tap on button n calls
// `switchWeapon(n)`: the gameplay scene passes the player controller's weapon switch.
// Only "Weapon_1" starts unlocked; the rest open for owned weapons when the panel shows.
GamePlayWeaponSelection* BuildWeaponSelectionPanel(engine::Transform* parent, std::function<void(int)> switchWeapon);

// A loading screen's Loading on `screen`, with its "LoadingBackground" picture and the text
// "TipsText", over the content's backgrounds and tips. The splash and the menu show one.
Loading* BuildLoading(engine::GameObject* screen, const MainMenuContent& content);
