// The cross-promotion queries and picture downloads. See cross_promotion_server_controller.h.
#include "crosspromo/cross_promotion_server_controller.h"

#include <cctype>

#include "ads/tark_ads_types.h"
#include "platform/device/application.h"
#include "platform/net/url_text.h"
#include "platform/settings/settings.h"
#include "sdk_common/tark_all_plugins_donot_destroy.h"
#include "sdk_common/tark_config_download.h"
#include "sdk_common/tark_logs_manager.h"

using namespace engine;

namespace {

// Takes the options shared with the configuration download and changes only the body limit, which
// each kind of request sets for itself.
WebRequestOptions Options(std::size_t maxBodyBytes) {
    WebRequestOptions options = TarkConfigDownload::RequestOptions();
    options.maxBodyBytes = maxBodyBytes;
    return options;
}

// A changing query makes each URL different, so a cache that goes by URL does not answer with an
// older copy.
std::string RandomQuery() { return "?random=" + TarkConfigDownload::RandomNumberText(); }

}  // namespace

void CrossPromotionServerController::Log(const std::string& text) const { TarkLogsManager::DebugLog(*this, text); }
void CrossPromotionServerController::LogError(const std::string& text) const {
    TarkLogsManager::DebugLogError(*this, text);
}

void CrossPromotionServerController::Awake() {
    platform = "Android";
    googleStoreBaseURL = Settings::Current().storeUrl;
    storeBaseURL = googleStoreBaseURL;
    // The first one to wake stays the Instance; later ones do not replace it.
    if (!Instance->get()) Instance = Ref<CrossPromotionServerController>(this);
}

void CrossPromotionServerController::OnEnable() {
    // Assigned afresh on each enable, so the path appended below is not added twice when the
    // component is enabled again.
    baseURL = TarkUtils::GetDomainStringFromEnum(TarkAllPluginsDonotDestroy::CurrentDomain());
    if (baseURL.empty()) {
        LogError("Dear Developer Select Domain Name For Cross Promotion");
        return;
    }
    baseURL += crossPromoURL;
    StartCoroutine(GetGroup());
}

// Runs the queries again with the baseURL that OnEnable built, so it needs OnEnable to have found
// a domain.
void CrossPromotionServerController::GetApps() { StartCoroutine(GetGroup()); }

// The first step of the chain: the group and the enabled flag are fetched here, GetJSON then reads
// the group's packages, and LoadPictures fetches a picture for each.
Routine CrossPromotionServerController::GetGroup() {
    // The app's own package goes into a query.
    const std::string package = PercentEncoded(Application::identifier());
    // Both answers are short texts, so a small body limit is enough.
    const WebRequestOptions options = Options(4096);
    auto groupQuery = WebRequest::Get(baseURL + controllerName + package, options);
    auto enableQuery = WebRequest::Get(baseURL + controllerName2 + package, options);
    co_await StartCoroutine(TarkConfigDownload::SendAndWait(groupQuery));
    co_await StartCoroutine(TarkConfigDownload::SendAndWait(enableQuery));
    // Without a group there is no key to look up, so this failure ends the chain, while a failed
    // enable query is handled below.
    if (groupQuery->result() != WebResult::Success) {
        LogError(groupQuery->error());
        co_return;
    }
    // Used exactly as it came: it is the key into the more-apps document.
    group = groupQuery->text();
    // A failed query leaves an empty text, which is not "1" and so counts as disabled.
    IsEnabled = enableQuery->result() == WebResult::Success ? enableQuery->text() : std::string();
    if (group.find("Group") == std::string::npos) {
        LogError("Package name missmatch");
        co_return;
    }
    // The comparison is exact: "true", or "1" followed by a line break, also counts as disabled.
    if (IsEnabled == "1")
        StartCoroutine(GetJSON());
    else
        Log("Cross Promotion Is Disabled From Server Side");
}

Routine CrossPromotionServerController::GetJSON() {
    auto request = WebRequest::Get(baseURL + packagesURL + RandomQuery(), Options(kMaxDocumentBytes));
    co_await StartCoroutine(TarkConfigDownload::SendAndWait(request));
    if (request->result() != WebResult::Success) {
        Log::Error(request->error());
        co_return;
    }
    std::vector<std::string> array =
        ReadPackages(request->text(), group, [](const std::string& why) { Log::Warning("MoreApps.json: " + why); });
    // The icons get a copy and the interstitials take the original. In the other order LoadIcons
    // would be given a vector already moved from.
    StartCoroutine(LoadIcons(array));
    StartCoroutine(LoadInterstitials(std::move(array)));
}

Routine CrossPromotionServerController::LoadIcons(std::vector<std::string> array) {
    return LoadPictures(std::move(array), true);
}

Routine CrossPromotionServerController::LoadInterstitials(std::vector<std::string> array) {
    return LoadPictures(std::move(array), false);
}

// The array is taken by value because the coroutine keeps using it across its waits, after the
// caller's own vector is gone.
Routine CrossPromotionServerController::LoadPictures(std::vector<std::string> array, bool icons) {
    const std::string own = Application::identifier();
    const std::string& folder = icons ? iconsURL : InterStitialURL;
    const std::string& extension = icons ? iconsExtention : InterStitialExtention;
    const PictureLimits& limits = icons ? kIconLimits : kInterstitialLimits;
    std::vector<AppDetails> list;
    for (const std::string& package : array) {
        // The running app does not promote itself.
        if (package == own) continue;
        Log((icons ? "icon Loading start For Package .... " : "interstitial Loading start For Package .... ") +
            package);
        auto request =
            WebRequest::GetPicture(baseURL + folder + package + extension + RandomQuery(), limits, Options(limits.maxBytes));
        // Pictures are fetched one at a time, so the list keeps the order of the document.
        co_await StartCoroutine(TarkConfigDownload::SendAndWait(request));
        // One failed picture drops only its own app; the rest are still tried.
        if (request->result() != WebResult::Success || !request->picture()) {
            Log((icons ? "Load Cross Promo Icon Error: " : "LoadInterstitials: ") + request->error());
            continue;
        }
        texture = request->picture()->texture;
        list.emplace_back(storeBaseURL + package, request->picture()->ToSprite(folder + package + extension), package);
    }
    // With no picture at all no event is raised, so the icon and the interstitial keep the list
    // they had.
    if (list.empty()) co_return;
    if (icons)
        _onCrossPromoIconLoaded->Raise(list);
    else
        _onInterstitialLoaded->Raise(list);
}

// Accepts dot-separated segments of letters, digits and underscores, none empty or starting with a
// digit. "com.ab_1" passes; "com..ab", "com.1ab" and "com." do not. LoadPictures relies on this,
// as it puts the names into URLs without encoding them.
bool CrossPromotionServerController::IsPackageName(std::string_view text) {
    if (text.empty() || text.size() > kMaxPackageNameLength) return false;
    bool segmentStart = true;
    // Unsigned, because isalnum and isdigit are undefined for negative values other than EOF,
    // which a plain char can hold for bytes above 127.
    for (unsigned char c : text) {
        if (c == '.') {
            if (segmentStart) return false;  // empty segment
            segmentStart = true;
            continue;
        }
        if (!std::isalnum(c) && c != '_') return false;
        if (segmentStart && std::isdigit(c)) return false;
        segmentStart = false;
    }
    // Still true after a trailing dot, which means the last segment is empty.
    return !segmentStart;
}

// Does not fail outright: a document that cannot be used gives an empty list, with the reason
// passed to `note` when one is given.
std::vector<std::string> CrossPromotionServerController::ReadPackages(
    std::string_view text, const std::string& groupName, const std::function<void(const std::string&)>& note) {
    auto say = [&](const std::string& why) {
        if (note) note(why);
    };
    std::vector<std::string> out;
    // The limits bound both nesting and size, as the text comes from the network.
    JsonParseResult parsed = ParseJson(text, JsonLimits{kMaxDocumentDepth, kMaxDocumentBytes});
    if (!parsed.ok()) {
        say(parsed.error);
        return out;
    }
    const Json& document = *parsed.value;
    if (!document.is_object()) {
        say("the document is not a JSON object");
        return out;
    }
    auto it = document.find(groupName);
    if (it == document.end() || !it->is_array()) return out;  // no apps for this group
    std::size_t skipped = 0;
    for (const Json& entry : *it) {
        // The type is tested first, because get_ref must not be asked for a string from an entry
        // of another type.
        if (!entry.is_string() || !IsPackageName(entry.get_ref<const std::string&>())) {
            ++skipped;
            continue;
        }
        // Tested before adding, so exactly kMaxPromotedApps packages pass without a note, and only
        // a further valid one triggers it. Entries that are not package names do not use up the
        // allowance.
        if (out.size() == kMaxPromotedApps) {
            say("more than " + std::to_string(kMaxPromotedApps) + " packages for " + Quoted(groupName) +
                "; the rest are not promoted");
            // Leaves only the loop, so entries skipped up to this point are still reported below.
            break;
        }
        out.push_back(entry.get<std::string>());
    }
    // One summary with the count, so a badly formed document does not produce a message for each
    // entry.
    if (skipped) say(std::to_string(skipped) + " entries for " + Quoted(groupName) + " are not package names");
    return out;
}
