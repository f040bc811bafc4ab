// Fetching the ads configuration document and filling the ads manager from it.
//
// Order of sources: the download from the configuration server; when it fails (no
// connection, time-out, an HTTP error status, a body that is too big or is not a JSON
// object), the last good document kept in the data folder; then the packaged "AdsData".
// A download that populated the manager is kept as the last good document (temporary file,
// fsync, rename), so a cut-off write never replaces a good copy; nothing that failed to
// parse is ever kept. The wait runs as a routine of the manager and never stalls a frame.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/class_state.h"
#include "platform/json/json.h"
#include "sdk_common/tark_config_download.h"

class TarkAdsManager;

// Where the manager's configuration came from.
enum class AdsConfigSource { None, Download, LastGood, Packaged };
const char* ToString(AdsConfigSource source);  // "none", "download", "last good", "packaged"

class AdMediationServerController {
public:
    static constexpr const char* kClassName = "AdMediationServerController";
    static constexpr const char* kLastGoodFile = "AdsData.lastgood.json";

    std::string baseURL;
    std::string packagesURL;
    std::string AdsMediationURL = "AdsMediation/";
    AdsConfigSource source = AdsConfigSource::None;
    std::string lastUrl;

    static AdMediationServerController& Instance();
    static inline engine::ClassState<std::shared_ptr<AdMediationServerController>> _instance{};
    static inline engine::ClassState<PopulateEvent> onPopulateTarkAdsParmsCallback{};

    void DownloadAdsData(TarkAdsManager& manager);
    void populateTarkAdsParamsFromResponse(const engine::Json& document, TarkAdsManager& manager);
    void populateTarkAdsParamsEmpty(TarkAdsManager& manager);
    // True when the text parsed as a document.
    bool populateTarkAdsParamsFromFile(std::string_view text, TarkAdsManager& manager);

    // Falls back after a failed download: the last good document, else the packaged one.
    void UseFallback(TarkAdsManager& manager);

    // The outside document's border (TarkConfigDownload::ParseDocument).
    static engine::JsonParseResult ParseDocument(std::string_view text);

    // The last good document (see TarkLastGoodDocument).
    static const TarkLastGoodDocument& LastGood();

    // The document's boolean rule: "true"/"false" in any case give that value, any other
    // non-empty text gives true, empty or absent gives false.
    static bool ReadBool(const engine::Json* value);
    static std::optional<std::string> ReadText(const engine::Json* value);
};
