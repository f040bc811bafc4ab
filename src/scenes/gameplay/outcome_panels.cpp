// Building the gameplay scene's outcome panels. See outcome_panels.h.
#include "scenes/gameplay/outcome_panels.h"

#include <algorithm>

#include "frontend/game_play_weapon_selection.h"
#include "frontend/rate_us_panel_new.h"
#include "frontend/script_to_close.h"
#include "mission/custom_character_controller.h"
#include "mission/enemy_counter.h"
#include "mission/game_stat.h"
#include "scenes/gameplay/gameplay_widgets.h"
#include "scenes/main_menu/menu_panels.h"
#include "wallet/coin_animate.h"
#include "wallet/gift_panel.h"

using namespace engine;

namespace {

// Builds the panels that surround a mission: objective, pause, success, failure, result figures,
// weapon choice, gift, rating, loading and fades. BuildOutcomePanels must run first, since it
// creates the GameStat whose fields the other builders fill and whose methods most buttons call.
// BuildOverlays also puts the two rating follow-up buttons on the complete panel made there.
// BuildStatsPanel creates one text for each row of kResultFigures, and ConnectResultFigures later
// uses the same row index to give those texts to the wave manager.
const SceneWidgets& widgets = kGameplayWidgets;

// Fills two GameStat fields for each talent from one table, so a new talent needs only a new row.
// Rows are 36 apart from y = 90: six of them end at -90, and at 30 high they span -105 to 105,
// inside the 240-high bar.
void BuildTalentEntries(GameStat* s, Transform* bar) {
    // The pointers lead to the fields of GameStat itself, so assigning through them in the loop
    // sets the fields directly.
    struct Entry {
        Ref<GameObject>* object;
        Ref<Text>* text;
        const char* name;
    };
    const Entry entries[] = {{&s->healthObject, &s->health, "health"},
                             {&s->moreCoinsObject, &s->moreCoins, "moreCoins"},
                             {&s->moreBulletsObject, &s->moreBullets, "moreBullets"},
                             {&s->rapidReloadObject, &s->rapidReload, "rapidReload"},
                             {&s->rapidFireObject, &s->rapidFire, "rapidFire"},
                             {&s->morePowerObject, &s->morePower, "morePower"}};
    float y = 90;
    for (const Entry& e : entries) {
        GameObject* entry = widgets.Widget(std::string(e.name) + "Object", bar, {0, y}, {200, 30});
        *e.object = entry;
        *e.text = widgets.AddText(e.name, entry->transform(), {40, 0}, "", {80, 26});
        // Each entry starts off by itself, so showing the bar alone reveals no talent.
        entry->SetActive(false);
        y -= 36;
    }
}

// Shared by the pause, complete and both failure panels, so that restarting and going home work
// the same way from each.
void OnRestartAndHome(GameStat* stat, Button* restart, Button* home) {
    OnTap(restart, stat, [](GameStat& s) { s.Restart(); });
    OnTap(home, stat, [](GameStat& s) { s.Home(); });
}

}  // namespace

OutcomePanels BuildOutcomePanels(Transform* c, const std::string& objective) {
    WakeScope wiring;
    OutcomePanels out;
    GameObject* statObject = GameObject::Create("GameStat");
    auto* stat = statObject->AddComponent<GameStat>();
    out.stat = stat;
    // The counter shares the GameStat object, so switching off or destroying that object affects
    // both.
    out.counter = statObject->AddComponent<EnemyCounter>();

    GameObject* objectives = widgets.AddPanel("ObjectivePanel", c, false, {500, 300});
    widgets.AddText("ObjectiveText", objectives->transform(), {0, 60}, objective, {460, 80});
    out.objectives = objectives;
    // The OK button gets no handler here: BuildCutScene connects it to OnObjectives, which is
    // created there.
    out.objectiveOk = widgets.AddButton("ObjectiveOkBtn", objectives->transform(), {0, -100}, "OK");

    GameObject* talents = widgets.AddPanel("talentsBar", c, false, {220, 240});
    stat->talentsBar = talents;
    BuildTalentEntries(stat, talents->transform());

    GameObject* pause = widgets.AddPanel("PausePanel", c, false);
    stat->PausePanel = pause;
    OnTap(widgets.AddButton("ResumeBtn", pause->transform(), {0, 60}, "Resume"), stat,
          [](GameStat& s) { s.ResumeFun(); });
    Button* pauseRestart = widgets.AddButton("PauseRestartBtn", pause->transform(), {0, 0}, "Restart");
    OnRestartAndHome(stat, pauseRestart, widgets.AddButton("PauseHomeBtn", pause->transform(), {0, -60}, "Home"));
    // This bar is a child of the pause panel and hides with it, unlike talentsBar, which sits on
    // the canvas. BuildTalentEntries fills only talentsBar.
    stat->talentsBarForPause = widgets.AddPanel("talentsBarForPause", pause->transform(), false, {220, 240});
    // Beside the pause buttons, not over them.
    stat->talentsBarForPause->GetComponent<UiRect>()->anchoredPosition = {-270, 0};

    GameObject* complete = widgets.AddPanel("CompletePanel", c, false);
    stat->CompletePanel = complete;
    Transform* ct = complete->transform();
    widgets.AddText("LevelCompleteText", ct, {0, 200}, "LEVEL COMPLETE");
    stat->RewardText = widgets.AddText("RewardText", ct, {0, 160});
    stat->KillReward = widgets.AddText("KillReward", ct, {0, 130});
    // Three in a row 150 apart, each narrower than that.
    constexpr Vector2 kRowButton{140, 40};
    // At 40 high and centred on -180, the row spans y = -200 to -160. That is just under the
    // 320-high stats panel, whose lower edge is at -160 when centred. The double reward button
    // starts lower still, at -206.
    OnTap(widgets.AddButton("NextBtn", ct, {150, -180}, "Next", kRowButton), stat, [](GameStat& s) { s.Next(); });
    Button* completeRestart = widgets.AddButton("CompleteRestartBtn", ct, {0, -180}, "Restart", kRowButton);
    OnRestartAndHome(stat, completeRestart, widgets.AddButton("CompleteHomeBtn", ct, {-150, -180}, "Home", kRowButton));
    // Below the result figures: the stats panel comes up over the middle a second after the
    // panel opens, and a button under it could not be pressed.
    Button* doubleReward = widgets.AddButton("doubleRewardedVideoBtn", ct, {0, -222}, "Double reward", {160, 32});
    stat->doubleRewardedVideoBtn = doubleReward;
    OnTap(doubleReward, stat, [](GameStat& s) { s.WatchVideoForDoubleReward(); });
    // At 120 wide and centred on x = 265, the button starts at 205, just clear of the 400-wide
    // stats panel, which reaches 200 when centred.
    Button* tryWeapon =
        widgets.AddButton("tryWeaponBtn", ct, {265, -120}, "Try weapon", {120, 80});  // beside the figures
    stat->tryWeaponBtn = tryWeapon->gameObject();
    OnTap(tryWeapon, stat, [](GameStat& s) { s.WatchVideoForTryWeapon(); });
    stat->tryWeaponImage = widgets.AddImage("tryWeaponImage", tryWeapon->transform(), {0, 0}, "");
    stat->watchVideoImage = widgets.AddImage("watchVideoImage", tryWeapon->transform(), {0, 0}, "watch_video");
    stat->weaponSrpites = {Sprite("CQ16"), Sprite("M64C"), Sprite("PDR"), Sprite("AMRIFLE")};
    GameObject* moreCoins = widgets.AddPanel("moreCoinsBtn", ct, false, {100, 40});
    stat->moreCoinsBtn = moreCoins;
    stat->moreCoinsText = widgets.AddText("moreCoinsText", moreCoins->transform(), {0, 0}, "", {90, 30});

    GameObject* fail = widgets.AddPanel("FailPanel", c, false);
    stat->FailPanel = fail;
    widgets.AddText("FailText", fail->transform(), {0, 200}, "MISSION FAILED");
    Button* failRestart = widgets.AddButton("FailRestartBtn", fail->transform(), {90, -180}, "Restart");
    OnRestartAndHome(stat, failRestart, widgets.AddButton("FailHomeBtn", fail->transform(), {-90, -180}, "Home"));
    // Both failure panels are built whatever the mode; no choice between them is made here.
    GameObject* failInfinite = widgets.AddPanel("FailPanelInifiniteMode", c, false);
    stat->FailPanelInifiniteMode = failInfinite;
    Button* infRestart = widgets.AddButton("InfiniteRestartBtn", failInfinite->transform(), {80, -180}, "Restart");
    OnRestartAndHome(stat, infRestart,
                     widgets.AddButton("InfiniteHomeBtn", failInfinite->transform(), {-80, -180}, "Home"));
    return out;
}

// Captions and figures are made in the order of kResultFigures, and out.figures keeps that order
// for ConnectResultFigures. Rows are 30 apart: the first is at y = 130 and the ninth at 130 - 8 *
// 30 = -110.
StatsPanel BuildStatsPanel(Transform* c, GameStat& stat) {
    WakeScope wiring;
    StatsPanel out;
    GameObject* panel = widgets.AddPanel("StatsPanel", c, false, {400, 320});
    stat.StatsPanel = panel;
    out.panel = panel;
    // Each figure with its name on its left.
    constexpr const char* kCaptions[] = {"Total cash", "Head shots",     "Time left", "Enemies killed", "Coin packs",
                                         "Coin cash",  "Head shot cash", "Time cash", "Kill cash"};
    // Captions are matched to figures by position. This check catches a missing or extra caption,
    // but not two in the wrong order, so reorder both lists together.
    static_assert(std::size(kCaptions) == std::size(kResultFigures));
    float y = 130;
    for (std::size_t i = 0; i < std::size(kResultFigures); ++i) {
        widgets.AddText(std::string(kResultFigures[i].name) + "Caption", panel->transform(), {-100, y}, kCaptions[i],
                        {160, 28});
        out.figures[i] = widgets.AddText(kResultFigures[i].name, panel->transform(), {60, y}, "0", {160, 28});
        y -= 30;
    }
    // The cash figures count up each time the panel shows, in their order.
    auto* countUp = panel->AddComponent<CoinAnimate>();
    // Looks for the figure numbered 0, then 1, and so on, stopping at the first number not found.
    // The countUp numbers must therefore start at 0 without gaps: with 0, 1 and 3, the last would
    // be left out. If two figures share a number, only the first is added.
    for (int order = 0;; ++order) {
        const auto it = std::find_if(std::begin(kResultFigures), std::end(kResultFigures),
                                     [order](const ResultFigure& f) { return f.countUp == order; });
        if (it == std::end(kResultFigures)) break;
        // The distance from the start of the table is the row index, which is also the figure's
        // index in out.figures.
        countUp->texts.push_back(out.figures[static_cast<std::size_t>(it - std::begin(kResultFigures))]);
    }
    return out;
}

// Each row holds a pointer to a member of the wave manager, so this loop sets the right field
// without naming it. The stats must come from BuildStatsPanel, or the fields would receive empty
// references.
void ConnectResultFigures(MyNPCWaveManager& waves, const StatsPanel& stats) {
    for (std::size_t i = 0; i < std::size(kResultFigures); ++i) waves.*kResultFigures[i].field = stats.figures[i];
}

// Pass the GameStat from BuildOutcomePanels: its CompletePanel becomes the parent of the rating
// follow-up buttons.
Overlays BuildOverlays(Transform* c, GameStat& stat) {
    WakeScope wiring;
    Overlays out;
    GamePlayWeaponSelection* weaponPanel = BuildWeaponSelectionPanel(c, [](int n) {
        // The controller is looked up when a weapon is chosen, so the callback keeps no pointer to
        // it. If there is none, the choice does nothing.
        if (auto* cc = CustomCharacterController::instance->get()) cc->SwitchUnlockedWeapons(n);
    });
    stat.weaponSelectionPanel = weaponPanel->gameObject();
    weaponPanel->gameObject()->SetActive(false);

    GameObject* giftObject = widgets.AddPanel("giftPanel", c, false, {420, 300});
    auto* gift = giftObject->AddComponent<GiftPanel>();
    gift->mediKitSprite = Sprite("medikit");
    gift->grenadeSprite = Sprite("grenade");
    gift->giftImage = widgets.AddImage("giftImage", giftObject->transform(), {0, 40}, "", {120, 120});
    OnTap(widgets.AddButton("GiftVideoBtn", giftObject->transform(), {-90, -100}, "Watch video"), gift,
          [](GiftPanel& g) { g.WatchVideoForGift(); });
    OnTap(widgets.AddButton("GiftCloseBtn", giftObject->transform(), {90, -100}, "No thanks"), gift,
          [](GiftPanel& g) { g.CloseGiftPanel(); });
    stat.giftPanel = giftObject;
    out.gift = gift;

    GameObject* rateObject = widgets.AddPanel("RateUsPanel", c, false, {420, 300});
    auto* rate = rateObject->AddComponent<RateUsPanelNew>();
    // Labels count from 1 but the code counts from 0: "Star_1" sits at x = -120 and reports 0,
    // "Star_5" sits at 120 and reports 4. The fill pictures are pushed in the same order, so the
    // reported number also indexes fillStars.
    for (int i = 0; i < 5; ++i) {
        Button* star = widgets.AddButton("Star_" + std::to_string(i + 1), rateObject->transform(),
                                         {-120.0f + 60.0f * static_cast<float>(i), 40}, "*", {50, 50});
        GameObject* fill = widgets.Widget("fillStar", star->transform(), {0, 0}, {46, 46});
        fill->AddComponent<Image>(Sprite("star_filled"));
        rate->fillStars.push_back(fill);
        // The index is captured by value, since the loop variable is gone by the time a star is
        // tapped.
        OnTap(star, rate, [i](RateUsPanelNew& r) { r.Check_Star_Count(i); });
    }
    // A rating hides its panel and shows these two: they wait on the complete panel, which
    // comes two seconds later, so they can still be reached.
    Transform* ct = stat.CompletePanel ? stat.CompletePanel->transform() : c;
    // If GameStat has no complete panel, the parent falls back to the canvas. At x = -290 both
    // buttons are centred left of the stats panel, whose edge is at -200 when centred.
    Button* yes = widgets.AddButton("yesBTN", ct, {-290, -120}, "Rate");
    Button* no = widgets.AddButton("noBTN", ct, {-290, -60}, "Feedback");
    yes->gameObject()->SetActive(false);
    no->gameObject()->SetActive(false);
    rate->yesBTN = yes->gameObject();
    rate->noBTN = no->gameObject();
    OnTap(yes, rate, [](RateUsPanelNew& r) { r.SendEmail_Or_Open_PlayStore(); });
    OnTap(no, rate, [](RateUsPanelNew& r) { r.SendEmail(); });
    // This tap only hides the panel and calls nothing on the rating component. The reference is
    // tested first, so a tap with no panel left does nothing.
    widgets.AddButton("RateLaterBtn", rateObject->transform(), {0, -140}, "Later")
        ->onClick.AddListener([panel = Ref<GameObject>(rateObject)] {
            if (panel) panel->SetActive(false);
        });
    stat.RateUsPanel = rateObject;
    out.rateUs = rate;

    GameObject* loading = widgets.AddPanel("LoadingPanel", c, false);
    widgets.AddText("LoadingText", loading->transform(), {0, 0}, "Loading...");
    stat.LoadingPanel = loading;
    out.fade = widgets.AddPanel("FadeImage", c, false);
    out.fade2 = widgets.AddPanel("FadeImage2", c, false);
    // The fades are a passing effect over the whole screen; a tap goes through them.
    // Their fading is an animation this scene does not hold, so they pass unseen: clear, not
    // a white sheet over the mission.
    // Each closes itself 3 seconds of game time after it first comes up (ScriptToClose).
    for (const Ref<GameObject>& f : {out.fade, out.fade2}) {
        f->GetComponent<Image>()->raycastTarget = false;
        f->GetComponent<Image>()->color = Color::clear();
        // Mind the capital S: BuildHud uses scriptToClose, which is given no fields, while this
        // one is told which object to close.
        auto* closer = f->AddComponent<ScriptToClose>();
        closer->panel = f;
        closer->offpanel = true;
    }
    return out;
}
