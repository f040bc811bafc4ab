// The cross-promotion icon. See cross_promo_client_controller.h.
#include "crosspromo/cross_promo_client_controller.h"

#include "analytics/tark_analytics_manager.h"
#include "platform/device/application.h"
#include "sdk_common/tark_logs_manager.h"

using namespace engine;

const char* ToString(ScreeName screen) {
    switch (screen) {
        case ScreeName::MainMenu: return "MainMenu";
        case ScreeName::Loading: return "Loading";
        case ScreeName::GamePlay: return "GamePlay";
        case ScreeName::ItemSelection: return "ItemSelection";
    }
    // Reached only by a number cast to ScreeName that matches none of its values.
    return "?";
}

void CrossPromoHideIcons() {
    if (CrossPromoClientController* c = CrossPromoClientController::Instance->get()) c->HideIcons();
}

void CrossPromoShowIcons(ScreeName screen) {
    if (CrossPromoClientController* c = CrossPromoClientController::Instance->get()) c->ShowIcons(screen);
}

void CrossPromoClientController::Log(const std::string& text) const { TarkLogsManager::DebugLog(*this, text); }

void CrossPromoClientController::Awake() {
    // A copy that fails the claim stops here, and Start checks the same Instance so that such a
    // copy adds no listeners.
    if (!ClaimSingleInstance(this, Instance, KeepAcrossLoads::Yes)) return;
    HideFlag = false;
}

void CrossPromoClientController::Start() {
    if (Instance->get() != this) return;
    if (Button* b = _crossPromoBtn.get()) {
        // The listener holds a Ref and tests it, so a click that arrives after this component is
        // destroyed does nothing.
        b->onClick.AddListener([self = Ref<CrossPromoClientController>(this)] {
            if (self) self->OnClick();
        });
        // The face and the badge stay disabled until Rotation has an app to show.
        if (Image* face = b->GetComponent<Image>()) face->setEnabled(false);
    }
    if (GameObject* panel = _CrossPromoPannel.get()) {
        // Two separate switches decide whether the panel is seen. Its scale belongs to ShowIcons
        // and HideIcons, its active flag to Rotation and the hide button, and both must be on.
        panel->transform()->setLocalScale({0, 0, 0});
        panel->SetActive(false);
    }
    if (Image* badge = _Bagde.get()) badge->setEnabled(false);
    listener_ = CrossPromotionServerController::_onCrossPromoIconLoaded->Add(
        [self = Ref<CrossPromoClientController>(this)](const std::vector<AppDetails>& list) {
            if (self) self->onCrossPromoIconLoaded(list);
        });
}

void CrossPromoClientController::OnDestroy() { CrossPromotionServerController::_onCrossPromoIconLoaded->Remove(listener_); }

void CrossPromoClientController::onCrossPromoIconLoaded(const std::vector<AppDetails>& list) {
    Log("onCrossPromoIconLoaded");
    // Copied, because Rotation goes on indexing the list long after this call has returned.
    apps_ = list;
    // A second list replaces the first; two rotations side by side would fight over the icon.
    if (rotation_) StopCoroutine(rotation_);
    rotation_ = StartCoroutine(Rotation());
}

// Each pass shows the app at currentIndex, moves the index on, then waits. An empty list ends the
// routine, and the next list starts a new one.
Routine CrossPromoClientController::Rotation() {
    for (;;) {
        if (apps_.empty()) co_return;
        if (Button* b = _crossPromoBtn.get())
            if (Image* face = b->GetComponent<Image>()) face->setEnabled(true);
        if (Image* badge = _Bagde.get()) badge->setEnabled(true);
        // Testing HideFlag on each pass keeps the rotation from undoing the hide button five
        // seconds later.
        if (GameObject* panel = _CrossPromoPannel.get(); panel && !HideFlag) panel->SetActive(true);
        if (Button* b = _crossPromoBtn.get())
            if (Animation* anim = b->GetComponent<Animation>()) anim->Play(kIconAnim);
        // The index is not reset by a new list, which may be shorter.
        if (currentIndex < 0 || static_cast<std::size_t>(currentIndex) >= apps_.size()) currentIndex = 0;
        // This reference is used only before the wait below; during the wait a new list may
        // replace apps_.
        const AppDetails& app = apps_[static_cast<std::size_t>(currentIndex)];
        if (Button* b = _crossPromoBtn.get())
            if (Image* face = b->GetComponent<Image>()) face->sprite = app.icon;
        currentURL = app.url;
        currentPackage = app.packageName;
        // With three apps the index goes 0, 1, 2, 0. From here on it names the next app, while
        // currentURL and currentPackage still belong to the one on show.
        currentIndex = static_cast<std::size_t>(currentIndex) + 1 >= apps_.size() ? 0 : currentIndex + 1;
        co_await WaitForSecondsRealtime(static_cast<float>(kRotationSeconds));
    }
}

void CrossPromoClientController::ShowIcons(ScreeName screen) { ShowIcons(static_cast<int>(screen)); }

void CrossPromoClientController::ShowIcons(int screen) {
    GameObject* panel = _CrossPromoPannel.get();
    // The table has four entries, so 0 to 3 place the icon. A value such as -1 or 4 skips the
    // placement but still scales the panel up below.
    if (screen >= 0 && static_cast<std::size_t>(screen) < _crossPromoModel.size()) {
        const CrossPromoModel& model = _crossPromoModel[static_cast<std::size_t>(screen)];
        if (GameObject* hide = _hideButton.get()) hide->SetActive(model.hideButtonShowstatus == StatusOfCrossButtonShow::YES);
        if (panel)
            if (UiRect* rect = panel->GetComponent<UiRect>()) {
                rect->anchoredPosition = {model.iconPosition.x, model.iconPosition.y};
                rect->sizeDelta = model.iconSize;
            }
        placement_ = screen;
    }
    // Only the scale is restored; a panel made inactive by the hide button stays inactive.
    if (panel) panel->transform()->setLocalScale({1, 1, 1});
}

void CrossPromoClientController::HideIcons() {
    // Scaling to zero leaves the active flag alone, so hiding for a screen does not mix with the
    // state of the hide button.
    if (GameObject* panel = _CrossPromoPannel.get()) panel->transform()->setLocalScale({0, 0, 0});
}

void CrossPromoClientController::OnClick() {
    // Until the first rotation pass there is no app, and a tap is neither logged nor opened.
    if (currentURL.empty()) return;
    if (auto* analytics = TarkAnalyticsManager::Instance()) analytics->LogEvent("cp_icon_clk_" + currentPackage);
    Application::OpenURL(currentURL);
}

void CrossPromoClientController::HideBtnClick() {
    // Set along with the inactive panel, since the running rotation would otherwise activate it
    // again on its next pass.
    HideFlag = true;
    if (GameObject* panel = _CrossPromoPannel.get()) panel->SetActive(false);
    // Pressing again drops the earlier wait, so the full 120 seconds count from the latest press.
    if (bringBack_) StopCoroutine(bringBack_);
    bringBack_ = StartCoroutine(BringBackLater());
}

Routine CrossPromoClientController::BringBackLater() {
    co_await WaitForSecondsRealtime(static_cast<float>(kHiddenIntervalSeconds));
    ShowIconsAfterHiddenInterval();
}

void CrossPromoClientController::ShowIconsAfterHiddenInterval() {
    HideFlag = false;
    // The scale is not touched: if HideIcons ran in the meantime, the panel stays unseen until
    // ShowIcons.
    if (GameObject* panel = _CrossPromoPannel.get()) panel->SetActive(true);
}

// Asks for both switches, the active flag (parents included) and the scale, and for a URL, which
// the first rotation pass sets.
bool CrossPromoClientController::visible() const {
    const GameObject* panel = _CrossPromoPannel.get();
    return panel && panel->activeInHierarchy() && panel->transform()->localScale().x > 0 && !currentURL.empty();
}
