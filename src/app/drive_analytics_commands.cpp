// The analytics drive commands. See drive_analytics_commands.h.
#include "app/drive_analytics_commands.h"

#include "analytics/tark_analytics_manager.h"
#include "analytics/tark_analytics_server_controller.h"
#include "app/drive.h"
#include "platform/kits/analyticssdk/analytics_sdk.h"
#include "platform/net/web_request.h"

namespace squad {
namespace {

using engine::Json;
using engine::analyticssdk::Analytics;

// How many records the previous `events` had seen; a new run starts from none.
engine::ClassState<std::uint64_t> eventsMark{0};

// The SDK's state as part of the `events` answer. "file" is null while the SDK has no events file.
Json Sdk() {
    auto file = Analytics::EventsFile();
    return {{"started", Analytics::isStarted()},
            {"session", Analytics::session()},
            {"crashReporting", Analytics::crashReporting()},
            {"logEnabled", Analytics::logEnabled()},
            {"logLevel", engine::analyticssdk::ToString(Analytics::logLevel())},
            {"file", file ? Json(file->string()) : Json(nullptr)}};
}

// Null without a manager, so a script can tell that from a manager with analytics turned off,
// which answers "enabled": false.
Json Manager() {
    TarkAnalyticsManager* m = TarkAnalyticsManager::Instance();
    if (!m) return nullptr;
    auto& c = TarkAnalyticsServerController::Instance();
    return {{"enabled", m->_AnalyticsEnabled},
            {"debugMode", m->_DebugMode},
            {"configuration", ToString(c.source)},
            {"url", c.lastUrl.empty() ? "" : engine::WebRequest::LoggableUrl(c.lastUrl)},
            {"configurationStepEnded", m->configurationStepEnded()},
            {"waiting", m->pendingCount()},
            {"dropped", m->droppedCount()}};
}

// Lists the records still held, or with `since_last` those added after the previous `events`. Both
// fields are read before the mark moves, so a refused command doesn't use up any records.
DriveAnswer Events(DriveSession& s, DriveArgs& args) {
    auto sinceLast = args.Bool("since_last", false);
    // Tests whether the read failed, not the value: an absent field gives false, which is a valid
    // result and passes.
    if (!sinceLast) return args.Fail();
    std::optional<std::string> match;
    if (args.Has("match") && !(match = args.String("match"))) return args.Fail();

    const auto& recent = Analytics::Recent();
    std::uint64_t total = Analytics::RecordedCount();
    std::size_t first = 0;
    if (*sinceLast) {
        // The newest records are the fresh ones; the oldest may have been trimmed.
        std::uint64_t fresh = total - eventsMark.get();
        // With 130 recorded, a mark of 120 and 100 held, 10 are fresh and the list starts at index
        // 90. If 150 are fresh, it starts at 0 and the trimmed ones are not listed.
        first = fresh >= recent.size() ? 0 : recent.size() - static_cast<std::size_t>(fresh);
    }
    // Moves on every successful call, with or without `since_last`, and also past records that
    // `match` leaves out below. A later `since_last` won't bring those back.
    eventsMark = total;
    Json out = Json::array();
    for (std::size_t i = first; i < recent.size(); ++i) {
        const auto& r = recent[i];
        // A case-sensitive match anywhere in the name.
        if (match && r.name.find(*match) == std::string::npos) continue;
        out.push_back({{"name", r.name}, {"session", r.session}, {"time", DriveFloat(static_cast<float>(r.time))}});
    }
    // "recorded" is the full count, so it can be larger than the number of events listed.
    return SettleDriveAnswer(s,
                             {{"events", std::move(out)}, {"recorded", total}, {"sdk", Sdk()}, {"manager", Manager()}});
}

// Settled after the switch, so a run that stops or a game that quits in response shows up in this
// answer.
DriveAnswer Pause(DriveSession& s, DriveArgs&) {
    s.runtime().SetApplicationPaused(true);
    return SettleDriveAnswer(s, {{"paused", true}});
}

DriveAnswer Resume(DriveSession& s, DriveArgs&) {
    s.runtime().SetApplicationPaused(false);
    return SettleDriveAnswer(s, {{"paused", false}});
}

}  // namespace

void AddAnalyticsDriveCommands(DriveRegistry& registry) {
    registry.Add({"events",
                  {"since_last", "match"},
                  true,
                  "events [since_last=BOOL] [match=TEXT]: the analytics events recorded in this run",
                  Events});
    // The window's focus changes are recorded as `pause` and `resume`, so replay scripts depend on
    // these two names.
    registry.Add({"pause", {}, true, "pause: the application goes to the background", Pause});
    registry.Add({"resume", {}, true, "resume: the application comes back from the background", Resume});
}

}  // namespace squad
