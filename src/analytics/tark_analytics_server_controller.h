// Fetching the analytics configuration document and filling the analytics manager from it.
//
// Order of sources: the download from the configuration server; when the request fails (no
// connection, time-out, an HTTP error status, a body over the size limit), the last good
// document kept in the data folder, then the packaged "AnalyticsData". A body that arrives
// but is not a JSON object leaves analytics off and reads no other copy: the server did
// answer, with something that is not our document. A download that parsed is kept as the
// last good document. The wait runs as a routine of the manager and never stalls a frame;
// whatever the outcome, the manager is told that the configuration step has ended.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/class_state.h"
#include "platform/json/json.h"
#include "sdk_common/tark_config_download.h"

class TarkAnalyticsManager;

// Where the manager's configuration came from. Unusable: no domain chosen, or a downloaded
// body that was not a document; analytics stay off.
enum class AnalyticsConfigSource { None, Download, LastGood, Packaged, Unusable };
const char* ToString(AnalyticsConfigSource source);  // "none", "download", "last good", "packaged", "unusable"

class TarkAnalyticsServerController {
public:
    static constexpr const char* kClassName = "TarkAnalyticsServerController";
    static constexpr const char* kLastGoodFile = "AnalyticsData.lastgood.json";

    std::string baseURL;
    std::string packagesURL;
    std::string TarkAnalyticsURL = "TarkAnalytics/";
    AnalyticsConfigSource source = AnalyticsConfigSource::None;
    std::string lastUrl;

    static TarkAnalyticsServerController& Instance();
    static inline engine::ClassState<std::shared_ptr<TarkAnalyticsServerController>> _instance{};
    static inline engine::ClassState<PopulateEvent> onPopulateTarkAdsParmsCallback{};

    void DownloadAllJsonData(TarkAnalyticsManager& manager);
    void populateTarkAnalyticsParamsFromResponse(const engine::Json& document, TarkAnalyticsManager& manager);
    // The packaged copy's text: applied when it parses, otherwise the manager is reset.
    void populateTarkAnalyticsParamsFromFile(std::string_view text, TarkAnalyticsManager& manager);
    void PopulateTarkAnalyticsParamsEmpty(TarkAnalyticsManager& manager);

    // After a failed request: the last good document, else the packaged one.
    void UseFallback(TarkAnalyticsManager& manager);

    static const TarkLastGoodDocument& LastGood();

    // The document's booleans: JSON true, or the text "true" in any case, as the server's
    // hand-written documents have it. Anything else is not true.
    static bool IsTrue(const engine::Json* value);
};
