// Building the cross-promotion objects. See cross_promo_objects.h.
#include "scenes/splash/cross_promo_objects.h"

#include "crosspromo/cross_promo_client_controller.h"
#include "crosspromo/cross_promo_interstitial.h"
#include "crosspromo/cross_promotion_server_controller.h"
#include "platform/anim/anim.h"
#include "scenes/scene_widgets.h"

using namespace engine;

namespace {

const SceneWidgets widgets{{.widget = {120, 40}, .text = {120, 40}}};

// Where each screen puts the icon (indexed by ScreeName), clear of that screen's buttons:
// the menu's lower left, the bottom middle of the loading and grenade screens (between their
// Back and Next), the top left of the mission's panels, the shop's upper right below the top
// bar. The menu and the mission's panels offer the hide button.
constexpr CrossPromoModel kPlacements[] = {
    {ScreeName::MainMenu, StatusOfCrossButtonShow::YES, {-330, -150, 0}, {100, 100}},
    {ScreeName::Loading, StatusOfCrossButtonShow::NO, {0, -190, 0}, {70, 70}},
    {ScreeName::GamePlay, StatusOfCrossButtonShow::YES, {-345, 180, 0}, {70, 70}},
    {ScreeName::ItemSelection, StatusOfCrossButtonShow::NO, {330, 170, 0}, {80, 80}},
};

void Stretch(UiRect* r) {
    r->anchorMin = {0, 0};
    r->anchorMax = {1, 1};
    r->sizeDelta = {0, 0};
    r->anchoredPosition = {0, 0};
}

void Corner(UiRect* r, Vector2 anchor, Vector2 offset) {
    r->anchorMin = r->anchorMax = anchor;
    r->anchoredPosition = offset;
}

void BuildIcon() {
    GameObject* canvas = SceneWidgets::AddCanvas("CrossPromoCanvas", nullptr, 90);
    auto* client = canvas->AddComponent<CrossPromoClientController>();
    for (const CrossPromoModel& m : kPlacements) client->_crossPromoModel[static_cast<std::size_t>(m._screenName)] = m;

    GameObject* panel = widgets.Widget("_CrossPromoPannel", canvas->transform(), {0, 0}, {100, 100});
    Button* icon = widgets.AddIconButton("_crossPromoBtn", panel->transform(), {0, 0}, "", {100, 100});
    auto* anim = icon->gameObject()->AddComponent<Animation>();
    anim->playAutomatically = false;
    anim->AddClip({CrossPromoClientController::kIconAnim, 1.0f, false});
    Image* badge = widgets.AddImage("_Bagde", panel->transform(), {0, 0}, "CrossPromoBadge", {24, 24});
    Button* hide = widgets.AddButton("_hideButton", panel->transform(), {0, 0}, "x", {24, 24});
    // The icon fills the panel, whose size each screen sets; the badge and the hide button
    // keep to its upper and lower right corners.
    Stretch(icon->GetComponent<UiRect>());
    Corner(badge->GetComponent<UiRect>(), {1, 1}, {-8, -8});
    Corner(hide->GetComponent<UiRect>(), {1, 0}, {0, 0});
    OnTap(hide, client, &CrossPromoClientController::HideBtnClick);

    client->_CrossPromoPannel = Ref<GameObject>(panel);
    client->_crossPromoBtn = Ref<Button>(icon);
    client->_Bagde = Ref<Image>(badge);
    client->_hideButton = Ref<GameObject>(hide->gameObject());
}

void BuildInterstitial() {
    GameObject* canvas = SceneWidgets::AddCanvas("CrossPromoInterstitialCanvas", nullptr, 95);
    auto* interstitial = canvas->AddComponent<CrossPromoInterstitial>();
    GameObject* panel = widgets.AddPanel("_interstitialPanel", canvas->transform(), true);
    Image* picture = widgets.AddImage("_adImage", panel->transform(), {0, 20}, "", {760, 400});
    Button* install = widgets.AddButton("_installButton", panel->transform(), {0, -200}, "Install", {200, 50});
    Button* close = widgets.AddButton("CloseBtn", panel->transform(), {370, 210}, "X", {44, 44});
    OnTap(close, interstitial, &CrossPromoInterstitial::hideInterstitial);
    panel->SetActive(false);

    interstitial->_interstitialPanel = Ref<GameObject>(panel);
    interstitial->_adImage = Ref<Image>(picture);
    interstitial->_installButton = Ref<Button>(install);
}

}  // namespace

CrossPromotionServerController* BuildCrossPromotion() {
    BuildIcon();
    BuildInterstitial();
    GameObject* server = GameObject::Create("CrossPromotionServerController");
    DontDestroyOnLoad(server);
    return server->AddComponent<CrossPromotionServerController>();
}
