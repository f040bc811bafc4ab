// Cash labels: registration, the per-frame rewrite and the label count-up.
#include "wallet/cash_plus_button.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "ads/tark_ads_manager.h"
#include "state/game_configuration.h"
#include "wallet/cash_bundles_manager.h"
#include "wallet/figure_text.h"

using namespace engine;

void cashPlusButton::Awake() {
    addInList(this);
    refreshSt(false);
}

void cashPlusButton::Update() { refreshAll(false, true); }

void cashPlusButton::OnApplicationQuit() { instances->clear(); }

void cashPlusButton::refreshSt(bool val) { refreshAll(val, false); }

void cashPlusButton::refreshAll(bool val, bool perFrame) {
    // A copy: a refresh may start routines, and nothing here should see the list move.
    std::vector<Ref<cashPlusButton>> labels = instances.get();
    for (auto& ref : labels) {
        cashPlusButton* label = ref.get();
        if (!label || !label->cashText) continue;
        if (perFrame && label->countingUp()) continue;
        label->refreshCash(val);
    }
}

void cashPlusButton::addInList(cashPlusButton* obj) {
    auto& list = instances.get();
    list.erase(std::remove_if(list.begin(), list.end(), [](const Ref<cashPlusButton>& r) { return !r; }), list.end());
    if (!obj) return;
    if (std::find(list.begin(), list.end(), obj) == list.end()) list.emplace_back(obj);
}

void cashPlusButton::refreshCash(bool val) {
    if (!cashText) return;
    if (!val) {
        cashText->text = Format(getCash());
        return;
    }
    int newCash = getCash();
    // A figure that is not a number has nothing to count from: show the balance at once.
    int prevCash = ParseFigure(cashText->text).value_or(newCash);
    if (!gameObject()->activeInHierarchy()) {
        cashText->text = Format(newCash);
        return;
    }
    if (countUp_.running()) StopCoroutine(countUp_);
    countUp_ = StartCoroutine(incWithAnim(prevCash, newCash));
}

int cashPlusButton::getCash() { return GameConfiguration::getTotalCash(); }

Routine cashPlusButton::incWithAnim(int prevCash, int newCash) {
    co_await WaitForSeconds(2.7);
    for (int i = 0; i < 20; ++i) {
        co_await WaitForSeconds(0.025);
        // Single precision, as the figures were tuned with; double would show 1349 for 1350.
        float t = static_cast<float>(i) / 20.0f;
        // The gap is taken in 64 bits: between figures of opposite sign it may not fit an int.
        float gap = static_cast<float>(static_cast<std::int64_t>(newCash) - prevCash);
        float v = static_cast<float>(prevCash) + gap * t;
        // Near the ends of the int range a float rounds past them; the figure stays inside.
        double shown = std::clamp<double>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
        if (cashText) cashText->text = Format(static_cast<int>(shown));
    }
    if (cashText) cashText->text = Format(newCash);
    co_await WaitForSeconds(1.0);
}

void cashPlusButton::zCashBundles() { cashBundlesManager::showCashBundle(); }

void cashPlusButton::zWatchVideo() {
    if (auto* ads = TarkAdsManager::Instance())
        ads->ShowRewardedVideo(PlaceholderName::RewardedLocation2,
                               TarkAdsManager::Bind(this, &cashPlusButton::WatchVideoCallback));
}

void cashPlusButton::WatchVideoCallback(const std::string& adState, const std::string&) {
    if (adState == TarkAdsManager::kRewardedComplete) giveReward();
}

void cashPlusButton::giveReward() {
    cashBundlesManager::addCash(kVideoCash);
    if (message_to_show.empty()) message_to_show = "100 cash!";
    cashBundlesManager::popub_message(message_to_show);
}

void cashPlusButton::panelOff() {
    if (popup_confirmation) popup_confirmation->SetActive(false);
}
