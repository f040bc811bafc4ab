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

// Where each screen puts the icon (indexed by ScreeName): clear of that screen's buttons,
// with the hide button where the icon sits over play.
constexpr CrossPromoModel kPlacements[] = {
    {ScreeName::MainMenu, StatusOfCrossButtonShow::YES, {-330, -150, 0}, {100, 100}},
    {ScreeName::Loading, StatusOfCrossButtonShow::NO, {330, -160, 0}, {90, 90}},
    {ScreeName::GamePlay, StatusOfCrossButtonShow::YES, {-330, 150, 0}, {80, 80}},
    {ScreeName::ItemSelection, StatusOfCrossButtonShow::NO, {330, 170, 0}, {80, 80}},
};

void BuildIcon() {
    GameObject* canvas = SceneWidgets::AddCanvas("CrossPromoCanvas", nullptr, 90);
    auto* client = canvas->AddComponent<CrossPromoClientController>();
    for (const CrossPromoModel& m : kPlacements) client->_crossPromoModel[static_cast<std::size_t>(m._screenName)] = m;

    GameObject* panel = widgets.Widget("_CrossPromoPannel", canvas->transform(), {0, 0}, {100, 100});
    Button* icon = widgets.AddIconButton("_crossPromoBtn", panel->transform(), {0, 0}, "", {100, 100});
    auto* anim = icon->gameObject()->AddComponent<Animation>();
    anim->playAutomatically = false;
    anim->AddClip({CrossPromoClientController::kIconAnim, 1.0f, false});
    Image* badge = widgets.AddImage("_Bagde", panel->transform(), {40, 40}, "CrossPromoBadge", {24, 24});
    Button* hide = widgets.AddButton("_hideButton", panel->transform(), {46, -46}, "x", {24, 24});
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
