// The cash-bundle screen's offers. See rewards_by_videos.h.
#include "wallet/rewards_by_videos.h"

#include "ads/tark_ads_manager.h"
#include "analytics/tark_analytics_manager.h"
#include "platform/prefs/prefs_store.h"
#include "wallet/cash_bundles_manager.h"

using namespace engine;

// Keeps the video counters and the free-claim mark in the preference store, pays the offers from
// them and redraws the labels from what is stored. A click enters at functionVideo: offer 0 goes
// straight to resumeFromVideo, while the others pass through watchVideoTime and get there only on
// a completed video. After settling an offer, resumeFromVideo has the IN_APP_GameCont on the same
// object confirm a payment. That class also runs a video of its own, which pays without any
// counter.
void rewardsByVideos::Start() { Refresh(); }

void rewardsByVideos::oneTimeOnly() {
    // The first-time key is what stops the seeding from running again; without it, each Refresh
    // would put a partly watched bundle back to 3.
    if (PlayerPrefs::HasKey(kFirstTimeKey)) return;
    PrefsBatch first;
    PlayerPrefs::SetInt(kFirstTimeKey, 10);
    PlayerPrefs::SetInt(CounterKey(1), 3);
}

void rewardsByVideos::Refresh() {
    oneTimeOnly();
    arrayIntVids = {1, PlayerPrefs::GetInt(CounterKey(1), 0), 0};
    bool claimed = PlayerPrefs::HasKey(kClaimerKey);
    if (!texts_.empty() && texts_[0]) texts_[0]->text = claimed ? "CLAIMED" : "CLAIM";
    if (claimed && !buttons.empty() && buttons[0])
        if (auto* b = buttons[0]->GetComponent<Button>()) b->setInteractable(false);
    if (texts_.size() > 1 && texts_[1]) texts_[1]->text = "WATCH " + std::to_string(arrayIntVids[1]) + " VIDEOS";
}

void rewardsByVideos::functionVideo(int i) {
    if (i == 0) {
        // resumeFromVideo(0) does not test the claim key itself, so this check is what keeps the
        // free claim to a single payment.
        if (!PlayerPrefs::HasKey(kClaimerKey)) resumeFromVideo(0);
        return;
    }
    watchVideoTime(i);
}

void rewardsByVideos::watchVideoTime(int i) {
    if (auto* analytics = TarkAnalyticsManager::Instance()) analytics->LogEvent("watch_video_for_cash_bundle");
    auto* ads = TarkAdsManager::Instance();
    if (!ads) return;
    ads->ShowRewardedVideo(PlaceholderName::RewardedLocation1,
                           [self = Ref<rewardsByVideos>(this), i](const std::string& adState, const std::string&) {
                               // The captured reference is tested when the video ends, so nothing
                               // is paid or counted for an object that is gone by then.
                               if (self && adState == TarkAdsManager::kRewardedComplete) self->resumeFromVideo(i);
                           });
}

void rewardsByVideos::resumeFromVideo(int i) {
    // Checked before anything is written, so an offer with no amount does not use up a completed
    // video.
    cashBundlesManager* bundles = cashBundlesManager::instance->get();
    if (!bundles || i < 0 || i >= static_cast<int>(bundles->cashRewards_Videos.size())) {
        Log::Warning("rewardsByVideos: no cash amount for offer " + std::to_string(i));
        return;
    }
    int amount = bundles->cashRewards_Videos[static_cast<std::size_t>(i)];
    int confirmation = -1;
    {
        // The counter, the claim flag and the cash are one step: all of it lands or none.
        PrefsBatch step;
        // A counter never written reads as 0, so offer 2 goes to -1 on its first video, pays, and
        // is set to 6 for the next round. Offer 1 is seeded with 3: it goes to 2, then 1, then 0,
        // where it pays and returns to 3.
        int left = PlayerPrefs::GetInt(CounterKey(i), 0) - 1;
        PlayerPrefs::SetInt(CounterKey(i), left);
        if (i == 0) {
            PlayerPrefs::SetInt(kClaimerKey, 10);
            cashBundlesManager::addCash(amount);
            confirmation = 0;
        } else if (i == 1 && left <= 0) {
            PlayerPrefs::SetInt(CounterKey(1), 3);
            cashBundlesManager::addCash(amount);
            confirmation = 1;
        } else if (i == 2 && left <= 0) {
            PlayerPrefs::SetInt(CounterKey(2), 6);
            cashBundlesManager::addCash(amount);
            confirmation = 2;
        }
    }
    // Runs after the batch's scope has ended. A value of -1 means the video only lowered a
    // counter, so no panel opens, but Refresh still updates the number of videos left.
    if (confirmation >= 0)
        if (auto* panel = GetComponent<IN_APP_GameCont>()) panel->giveReward_VIDEOS(confirmation);
    Refresh();
}

void IN_APP_GameCont::watchVideo() {
    if (auto* analytics = TarkAnalyticsManager::Instance())
        analytics->LogEvent(TarkAnalyticsEvent::WatchVideoEarnCoins);
    if (auto* ads = TarkAdsManager::Instance())
        ads->ShowRewardedVideo(PlaceholderName::RewardedLocation1,
                               TarkAdsManager::Bind(this, &IN_APP_GameCont::WatchVideoCallback));
}

void IN_APP_GameCont::WatchVideoCallback(const std::string& adState, const std::string&) {
    if (adState == TarkAdsManager::kRewardedComplete) giveReward_ofVideo();
}

void IN_APP_GameCont::giveReward_ofVideo() { cashBundlesManager::addCash(kCoinsVideo); }

void IN_APP_GameCont::giveReward_VIDEOS(int v) {
    if (blackOut) blackOut->SetActive(false);
    if (panelConfirmation) panelConfirmation->SetActive(true);
    if (!confirmCash) return;
    if (v == 1)
        confirmCash->text = "3000 CASH !";
    else if (v == 0)
        confirmCash->text = "1000 CASH !";
}

void IN_APP_GameCont::popup_dg(const std::string& msg) {
    if (blackOut) blackOut->SetActive(false);
    if (panelConfirmation) panelConfirmation->SetActive(true);
    if (confirmCash) confirmCash->text = msg;
}

void IN_APP_GameCont::closeConfirmation() {
    if (panelConfirmation) panelConfirmation->SetActive(false);
}
