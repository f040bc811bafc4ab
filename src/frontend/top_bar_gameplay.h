// The top bar: one bar over the menus with the cash figure and the settings, more-games,
// video-coins, cash and exit buttons, and the exit question.
//
// Every main menu scene builds a bar; the first to wake serves the whole run (its root is
// kept across scene loads) and a later one removes its own object. Other screens show, hide
// and trim it through `Instance()`, which is null while no bar lives.
//
// The figure is rewritten when the bar wakes, on request (RefreshTotalCoinsTxt) and, as a
// player expects of a wallet figure, whenever it is drawn with a stale value: a purchase in a
// screen under the bar lowers the figure at once instead of at the next menu visit.
#pragma once

#include <string>

#include "platform/engine.h"
#include "platform/ui/widgets.h"

class TopBarGameplay : public engine::Behaviour {
public:
    // Scene data, in declared order.
    engine::Ref<engine::Text> _TextCoinsTOtal;
    std::string _MoreGamesLink;
    std::string _sceneName = "MainMenu";
    engine::Ref<engine::GameObject> _UIRoot;
    engine::Ref<engine::GameObject> _ExitPanel;
    engine::Ref<engine::GameObject> _ExitBtn, _SettingBtn, _WatchvideoBtn, _MoreGamesBtn;

    static inline engine::ClassState<engine::Ref<TopBarGameplay>> _instance{};
    static TopBarGameplay* Instance();

    void Awake() override;
    void OnEnable() override;
    void LateUpdate() override;
    void OnDestroy() override;

    void ShowTopBar();
    void HideTopBar();
    void RefreshTotalCoinsTxt();
    void MoreGameBtnStatus(bool state);
    void SettingBtnStatus(bool state);
    void WatchVideoBtnStatus(bool state);
    void HideExitBtn();
    void ShowExitBtn();

    // Its own buttons.
    void OpenSettingPanel();
    void RewardedVideoCoins();
    void OpenMainMenu();
    void OpenMoreGames();
    void CashPlusBtnClick();
    void ExitBtnClick();
    void OnExitYes();
    void OnExitNO();

private:
    int shownCash_ = -1;
};
