// The cross-promotion drive command. See drive_crosspromo_commands.h.
#include "app/drive_crosspromo_commands.h"

#include "app/drive.h"
#include "crosspromo/cross_promo_client_controller.h"
#include "crosspromo/cross_promo_interstitial.h"
#include "crosspromo/cross_promotion_server_controller.h"

namespace squad {
namespace {

using engine::Json;

Json Apps(const std::vector<AppDetails>& apps) {
    Json out = Json::array();
    for (const AppDetails& a : apps) out.push_back({{"package", a.packageName}, {"picture", a.icon.name}});
    return out;
}

// The state of the icon, or JSON null when no controller instance exists. The panel and the hide
// button are looked up separately and may each be missing: "active" and "hideButton" are then
// false, and "scale" is null.
Json Icon() {
    CrossPromoClientController* c = CrossPromoClientController::Instance->get();
    if (!c) return nullptr;
    const engine::GameObject* panel = c->_CrossPromoPannel.get();
    const engine::GameObject* hide = c->_hideButton.get();
    return {{"visible", c->visible()},
            {"active", panel && panel->activeSelf()},
            {"scale", panel ? DriveFloat(panel->transform()->localScale().x) : Json(nullptr)},
            {"placement", c->placement() < 0 ? Json(nullptr) : Json(ToString(static_cast<ScreeName>(c->placement())))},
            {"hideButton", hide && hide->activeSelf()},
            {"hideFlag", c->HideFlag},
            {"currentPackage", c->currentPackage},
            {"currentURL", c->currentURL},
            {"apps", Apps(c->apps())}};
}

// Null when there is no interstitial instance. Note that "closes" is read from imprCount while
// "impressions" comes from impressions(): they are separate counters despite the similar names.
Json Interstitial() {
    CrossPromoInterstitial* i = CrossPromoInterstitial::Instance->get();
    if (!i) return nullptr;
    return {{"loaded", i->isLoaded()},
            {"showing", i->showing()},
            {"currentPackage", i->currentPackage},
            {"currentURL", i->currentURL},
            {"impressions", i->impressions()},
            {"closes", i->imprCount},
            {"maxCount", i->maxCount},
            {"apps", Apps(i->_crossPromoAppsData)}};
}

DriveAnswer CrossPromo(DriveSession& s, DriveArgs&) {
    const CrossPromotionServerController* server = CrossPromotionServerController::Instance->get();
    Json answer = {{"icon", Icon()}, {"interstitial", Interstitial()}};
    // The server part is null on its own when its controller is absent, so the icon and
    // interstitial are still reported.
    answer["server"] = server ? Json{{"baseURL", server->baseURL}, {"group", server->group},
                                     {"enabled", server->IsEnabled}}
                              : Json(nullptr);
    return SettleDriveAnswer(s, std::move(answer));
}

}  // namespace

void AddCrossPromoDriveCommands(DriveRegistry& registry) {
    registry.Add({"crosspromo",
                  {},
                  true,
                  "crosspromo: the cross-promotion icon (visible, scale, placement, current package, hide flag) "
                  "and interstitial (loaded, current package, impressions)",
                  CrossPromo});
}

}  // namespace squad
