// The cross-promotion server side: which of the maker's apps this app promotes, and their
// pictures. When the controller becomes active it asks the configuration server for this
// app's group and whether cross-promotion is on, reads the more-apps document and downloads,
// one at a time in each list, an icon (PNG) and an interstitial picture (JPG) per promoted
// package. The icon list and the interstitial list are announced separately, each once it
// is complete and holds at least one app.
//
// Every request is a real web request below the configuration server's base URL; pictures
// are decoded off the main thread (WebRequest::GetPicture) and come back as sprites. A
// failure at any step is logged and ends cross-promotion for the run, or leaves the one app
// out of the one list; nothing is retried.
//
// Outside input is bounded here: the more-apps document is size- and depth-limited, the
// group's array is read up to kMaxPromotedApps entries (the rest is dropped with one log
// line, so the picture routines stay short), entries that are not package names are
// skipped (a package name is placed in request paths and store addresses), and pictures are
// refused past their byte and size limits before decoding.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/engine.h"
#include "platform/image/picture.h"
#include "platform/json/json.h"
#include "platform/net/web_request.h"
#include "platform/ui/widgets.h"

// One promoted app: its store address, package and picture (an icon or a full picture).
struct AppDetails {
    std::string url;
    engine::Sprite icon;
    std::string packageName;

    AppDetails() = default;
    AppDetails(std::string url, engine::Sprite icon, std::string packageName)
        : url(std::move(url)), icon(std::move(icon)), packageName(std::move(packageName)) {}
};

// A class-wide list of handlers; copyable so that it can live in a ClassState, and raised
// over a copy so that a handler may add or remove handlers.
template <class... Args>
class CrossPromoEvent {
public:
    using Handler = std::function<void(Args...)>;
    std::uint64_t Add(Handler h) {
        if (!h) return 0;
        handlers_.emplace_back(++next_, std::move(h));
        return next_;
    }
    void Remove(std::uint64_t id) {
        std::erase_if(handlers_, [id](const auto& e) { return e.first == id; });
    }
    void Raise(Args... args) const {
        auto copy = handlers_;
        for (const auto& [id, h] : copy) h(args...);
    }
    std::size_t count() const { return handlers_.size(); }

private:
    std::vector<std::pair<std::uint64_t, Handler>> handlers_;
    std::uint64_t next_ = 0;
};

using OnCrossPromoIconLoaded = CrossPromoEvent<const std::vector<AppDetails>&>;
using OnInterstitialLoaded = CrossPromoEvent<const std::vector<AppDetails>&>;

class CrossPromotionServerController : public engine::Behaviour {
public:
    static constexpr const char* kClassName = "CrossPromotionServerController";
    // Longer arrays are cut here, when the document is read: both picture routines then
    // fetch at most this many pictures each.
    static constexpr std::size_t kMaxPromotedApps = 16;
    static constexpr std::size_t kMaxDocumentBytes = 64 * 1024;
    static constexpr int kMaxDocumentDepth = 8;
    static constexpr std::size_t kMaxPackageNameLength = 255;
    static constexpr engine::PictureLimits kIconLimits{.maxBytes = 1u << 20, .maxWidth = 512, .maxHeight = 512};
    static constexpr engine::PictureLimits kInterstitialLimits{
        .maxBytes = 8u << 20, .maxWidth = 2048, .maxHeight = 2048};

    std::vector<AppDetails> CrossPromotionApps;
    std::string googleStoreBaseURL;  // the store setting: a package name follows
    std::string appStoreBaseURL = "https://apps.apple.com/app/";
    std::string storeBaseURL;
    std::string baseURL;
    std::shared_ptr<const engine::Texture2D> texture;
    std::string packagesURL = "MoreApps.json";
    std::string controllerName = "GroupsController.php?unique_identifier=";
    std::string controllerName2 = "EnableController.php?unique_identifier=";
    std::string crossPromoURL = "CrossPromotion/";
    std::string iconsExtention = ".png";
    std::string iconsURL = "Icons/";
    std::string InterStitialExtention = ".jpg";
    std::string InterStitialURL = "Interstitials/";
    std::string platform;
    std::string Name1 = "Group1", Name2 = "Group2", Name3 = "Group3", Name4 = "Group4", Name5 = "Group5";
    std::string group;
    std::string IsEnabled;

    static inline engine::ClassState<OnCrossPromoIconLoaded> _onCrossPromoIconLoaded{};
    static inline engine::ClassState<OnInterstitialLoaded> _onInterstitialLoaded{};
    static inline engine::ClassState<engine::Ref<CrossPromotionServerController>> Instance{};

    void Awake() override;
    void OnEnable() override;

    void GetApps();
    engine::Routine GetGroup();
    engine::Routine GetJSON();
    engine::Routine LoadIcons(std::vector<std::string> array);
    engine::Routine LoadInterstitials(std::vector<std::string> array);

    // The group's packages from a more-apps document's text: empty when the text is not a
    // document or has no array under `groupName`; entries that are not package names are
    // skipped and the list is cut at kMaxPromotedApps. `note` (optional) hears why.
    static std::vector<std::string> ReadPackages(std::string_view text, const std::string& groupName,
                                                 const std::function<void(const std::string&)>& note = {});
    // A Java package name: dot-separated identifiers of letters, digits and underscores.
    static bool IsPackageName(std::string_view text);

private:
    // Both picture routines: fetch, decode and collect one kind of picture per package.
    engine::Routine LoadPictures(std::vector<std::string> array, bool icons);
    void Log(const std::string& text) const;
    void LogError(const std::string& text) const;
};
