// The services' report lines reach the log only when the settings ask for them.
#include <gtest/gtest.h>

#include "platform/settings/settings.h"
#include "scenes/build_list.h"
#include "sdk_common/tark_logs_manager.h"
#include "services/tark_sound_manager.h"
#include "support/runtime_fixture.h"

using namespace engine;

namespace {

// Boots the splash twice, with the reports off and then on, and asks for a clip that does not
// exist to provoke a report line.
bool LogHas(const std::string& part) {
    for (const auto& e : Log::Captured())
        if (e.text.find(part) != std::string::npos) return true;
    return false;
}

TEST(ServicesDebugLog, TheSettingSwitchesTheServicesReportsOn) {
    for (bool on : {false, true}) {
        SCOPED_TRACE(on);
        TestRun run(BuildList());
        Settings settings;
        settings.servicesDebugLog = on;
        // Must come before the boot, which creates the services that take up the setting. The off
        // pass runs first, so no line from the on pass can reach its check.
        Settings::SetCurrent(settings);
        ASSERT_TRUE(run.runtime().BootScene(0));
        run.StepFrames(2);
        ASSERT_NE(TarkLogsManager::instance(), nullptr);
        EXPECT_EQ(TarkLogsManager::instance()->_DebugLog, on);
        ASSERT_NE(TarkSoundManager::Instance(), nullptr);
        TarkSoundManager::Instance()->PlaySound("no such clip");
        EXPECT_EQ(LogHas("SFX not found or name mismatch"), on);
    }
}

}  // namespace
