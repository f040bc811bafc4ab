// Autoplay's analytics figures. See autoplay_analytics.h.
#include "app/autoplay_analytics.h"

#include <algorithm>
#include <sstream>

#include "platform/kits/analyticssdk/analytics_sdk.h"

namespace squad {

using engine::analyticssdk::Analytics;

// Copies the SDK's counts into a ranked snapshot, which the text and JSON writers then format
// without asking the SDK again. The recorded figure is read separately, so cutting the list does
// not change it.
AutoplayEvents TakeAutoplayEvents(std::size_t top) {
    AutoplayEvents out;
    out.recorded = Analytics::RecordedCount();
    const auto& counts = Analytics::CountsByName();
    out.top.assign(counts.begin(), counts.end());
    std::sort(out.top.begin(), out.top.end(), [](const auto& a, const auto& b) {
        // Equal counts fall back to the name, so b:3, a:3, c:5 comes out as c, a, b.
        return a.second != b.second ? a.second > b.second : a.first < b.first;
    });
    if (out.top.size() > top) out.top.resize(top);
    return out;
}

std::string AutoplayEventsText(const AutoplayEvents& events) {
    std::ostringstream out;
    out << "events: " << events.recorded << " recorded";
    // The first entry brings the heading and later ones a comma, so an empty list leaves just the
    // recorded count.
    for (std::size_t i = 0; i < events.top.size(); ++i)
        out << (i ? ", " : "; most often: ") << engine::ForTerminal(events.top[i].first) << " " << events.top[i].second;
    out << '\n';
    return out.str();
}

engine::Json AutoplayEventsJson(const AutoplayEvents& events) {
    engine::Json top = engine::Json::array();
    for (const auto& [name, count] : events.top) top.push_back({{"name", name}, {"count", count}});
    return {{"recorded", events.recorded}, {"top", std::move(top)}};
}

}  // namespace squad
