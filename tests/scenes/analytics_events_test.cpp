// The menus' analytics events, tapped as a player taps them from the splash on: each button
// of the table records its event once.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "mission_scene_support.h"
#include "platform/kits/analyticssdk/analytics_sdk.h"
#include "platform/ui/ui_query.h"
#include "support/advert.h"

namespace {

using namespace engine;
using engine::analyticssdk::Analytics;

// Drives each case from a cold start: boot scene 0, wait out the splash, dismiss the privacy
// notice, then press the listed buttons in order. The event log's length is noted just before the
// taps, and the names recorded after that point are counted against the expected event.
TEST(AnalyticsEvents, EachMenuButtonRecordsItsEventOnce) {
    struct Case {
        std::vector<const char*> taps;
        const char* event;
    } cases[] = {
        {{"StartBtn"}, "play-btn-click"},          {{"settingsBtn"}, "settings-btn-click"},
        {{"_SettingBtn"}, "settings-btn-click"},  // the top bar's
        {{"rateUsBtn"}, "rateus-btn-click"},       {{"rateUsBtn", "rateYesBtn"}, "rateus-yes"},
        {{"moreGamesBtn"}, "moregames-btn-click"},
    };
    for (const Case& c : cases) {
        TestRun run{BuildList()};
        ASSERT_TRUE(run.runtime().BootScene(0)) << run.runtime().fatalError();
        run.StepSeconds(8.0);
        ui::Press("PrivacyNoticeOkBtn");
        run.StepSeconds(0.5);
        // Indexing from here relies on the log growing at its end; what the boot recorded stays
        // out of the count.
        const std::size_t before = Analytics::Recent().size();
        for (const char* tap : c.taps) {
            // Runs before each tap, so an advert opened by the previous one does not stand over
            // the next button.
            CloseAdvert(run);
            const ui::PressResult r = ui::Press(tap);
            ASSERT_TRUE(r.delivered) << tap << ": " << r.reason();
            run.StepSeconds(0.5);
        }
        std::vector<std::string> names;
        for (std::size_t i = before; i < Analytics::Recent().size(); ++i) names.push_back(Analytics::Recent()[i].name);
        // For rateUsBtn then rateYesBtn both taps fall in the range, but rateus-yes alone is
        // counted.
        EXPECT_EQ(std::count(names.begin(), names.end(), c.event), 1) << c.taps.back() << " logged " << names.size();
    }
}

}  // namespace
