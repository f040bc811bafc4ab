// The window's rules that need no window: the key map, the mouse's look, the looks table and
// what happens to an address the game opens.
#include <gtest/gtest.h>

#include <SDL.h>

#include "desktop/desktop_input.h"
#include "desktop/url_opener.h"
#include "desktop/world_renderer.h"
#include "platform/device/application.h"
#include "platform/kits/fps/player.h"
#include "support/runtime_fixture.h"

namespace {

using squad::desktop::Action;
using squad::desktop::DesktopInput;
using squad::desktop::MouseLookPerPixel;
using squad::desktop::KeyMap;
using squad::desktop::Looks;
using squad::desktop::UrlAction;
using squad::desktop::UrlActionFor;
using squad::desktop::UrlOpener;

TEST(KeyMap, DefaultsRebindingAndRefusals) {
    KeyMap keys;
    EXPECT_EQ(keys.ActionOf(SDLK_w), Action::Forward);
    EXPECT_EQ(keys.ActionOf(SDLK_ESCAPE), Action::Pause);
    EXPECT_FALSE(keys.ActionOf(SDLK_F5).has_value());

    std::string error;
    ASSERT_TRUE(keys.Parse("Forward=Up, Jump=Left Shift,", &error)) << error;
    EXPECT_EQ(keys.ActionOf(SDLK_UP), Action::Forward);
    EXPECT_EQ(keys.ActionOf(SDLK_LSHIFT), Action::Jump);
    EXPECT_FALSE(keys.ActionOf(SDLK_w).has_value()) << "W no longer walks";
    EXPECT_EQ(keys.ActionOf(SDLK_s), Action::Back) << "the others keep their keys";

    const std::pair<const char*, const char*> refused[] = {
        {"Fly=F", "unknown action \"Fly\""},
        {"Jump=NoSuchKey", "unknown key \"NoSuchKey\" for Jump"},
        {"Jump", "expected Action=Key"},
    };
    for (auto [text, message] : refused) {
        KeyMap before = keys;
        error.clear();
        EXPECT_FALSE(keys.Parse(std::string("Reload=T,") + text, &error)) << text;
        EXPECT_NE(error.find(message), std::string::npos) << error;
        EXPECT_EQ(keys.KeyOf(Action::Reload), before.KeyOf(Action::Reload)) << "a refused map changes nothing";
    }
}

// A captured mouse moved 100 pixels to the right, through the look pad to the game's look
// component with the sensitivity the settings give it (3 x the stored "touchsmooths").
float YawAfterHundredPixels(float touchsmooths, float lookPerPixel) {
    TestRun run;
    auto* look = TestRun::Spawn<engine::fps::LookController>("Player");
    look->SetTouchSmoothing(touchsmooths);
    DesktopInput input({}, lookPerPixel);
    input.SetCaptured(true);
    input.MouseMotion(400, 240, 100, 0, {});
    input.BeforeFrame();
    run.StepFrames(1);
    input.AfterFrame();
    return look->yaw;
}

// Before the missions applied the stored sensitivity, the look had the kit's own 3 and the
// mouse gave 0.12 a pixel: 36 degrees for 100 pixels. A fresh store (0.4, sensitivity 1.2)
// turns as far now, and the settings slider still runs from a standstill to 7.5 times that.
TEST(MouseLook, AFreshStoreTurnsAsTheKitsOwnSensitivityDidAndTheSliderScalesIt) {
    const float oldDefault = 100 * 0.12f * 3.0f;
    struct Case {
        float touchsmooths;
        int percent;
        float degrees;
    };
    const Case cases[] = {
        {0.4f, 100, oldDefault},        // a fresh store
        {0.0f, 100, 0.0f},              // the slider at its left end
        {1.5f, 100, 135.0f},            // the slider half way (sensitivity 4.5)
        {3.0f, 100, 7.5f * oldDefault},  // at its right end (9)
        {0.4f, 50, oldDefault / 2},     // the window's own setting halves it
    };
    for (const Case& c : cases) {
        std::string error;
        auto perPixel = MouseLookPerPixel(c.percent, &error);
        ASSERT_TRUE(perPixel) << error;
        EXPECT_NEAR(YawAfterHundredPixels(c.touchsmooths, *perPixel), c.degrees, 1e-3f)
            << "touchsmooths " << c.touchsmooths << ", " << c.percent << "%";
    }
    EXPECT_FLOAT_EQ(DesktopInput().lookSensitivity, *MouseLookPerPixel(100, nullptr)) << "the setting's default";

    for (int refused : {0, -5, 1001}) {
        std::string error;
        EXPECT_FALSE(MouseLookPerPixel(refused, &error)) << refused;
        EXPECT_NE(error.find("outside 1..1000"), std::string::npos) << error;
    }
}

TEST(Looks, TableEntriesAndBadEntriesKeepTheDefaults) {
    std::string problem;
    Looks looks = Looks::Parse(R"({"enemy":[1,0,0],"skies":{"Sky_Snow":[0.9,0.9,1]},
                                   "materials":{"Cover":[0.5,0.4,0.3],"Bad":[2,0,0]},"body":"dark"})",
                               &problem);
    EXPECT_EQ(looks.enemy, glm::vec3(1, 0, 0));
    EXPECT_EQ(looks.SkyFor("Sky_Snow"), glm::vec3(0.9f, 0.9f, 1));
    EXPECT_EQ(looks.SkyFor("Sky_Unknown"), Looks{}.sky);
    // An object's name without its number finds its look; then its tag does.
    EXPECT_EQ(looks.MaterialFor("Cover_3", ""), glm::vec3(0.5f, 0.4f, 0.3f));
    EXPECT_EQ(looks.MaterialFor("Cover (2)", ""), glm::vec3(0.5f, 0.4f, 0.3f));
    EXPECT_EQ(looks.MaterialFor("Crate", "Cover"), glm::vec3(0.5f, 0.4f, 0.3f));
    EXPECT_FALSE(looks.MaterialFor("Bad", "").has_value()) << "a colour out of range is left out";
    EXPECT_EQ(looks.body, Looks{}.body);
    EXPECT_FALSE(problem.empty());

    problem.clear();
    Looks broken = Looks::Parse("{not json", &problem);
    EXPECT_FALSE(problem.empty());
    EXPECT_EQ(broken.enemy, Looks{}.enemy);
}

TEST(Urls, WebAndMailGoToTheSystemStorePagesAreOnlyShown) {
    const std::pair<const char*, UrlAction> cases[] = {
        {"https://example.org/privacy", UrlAction::System},
        {"HTTP://example.org/", UrlAction::System},
        {"mailto:feedback@example.org", UrlAction::System},
        {"market://details?id=com.example", UrlAction::StoreNotice},
        // The settings' store page is a web address, but a store's all the same.
        {"https://play.google.com/store/apps/details?id=com.example", UrlAction::StoreNotice},
        {"file:///etc/passwd", UrlAction::Refused},
        {"https://example.org/\nsecond line", UrlAction::Refused},
        {"javascript:alert(1)", UrlAction::Refused},
    };
    for (auto [url, action] : cases) EXPECT_EQ(UrlActionFor(url), action) << url;
}

// What the game opens reaches the system's opener only for web and mail addresses; store pages
// are noticed with their address, and an opener that fails is reported, not taken as done.
TEST(Urls, TheOpenerGetsWebAndMailStorePagesOnlyANotice) {
    TestRun run;
    std::vector<std::string> handed;
    bool systemTakesIt = true;
    UrlOpener opener(true, [&](const std::string& url, std::string* error) {
        handed.push_back(url);
        if (!systemTakesIt) *error = "no browser";
        return systemTakesIt;
    });
    const std::string store = "https://play.google.com/store/apps/details?id=" + engine::Application::identifier();
    engine::Application::OpenURL("https://squad.invalid/privacy-policy");
    engine::Application::OpenURL(store);
    engine::Application::OpenURL("market://details?id=com.example");
    engine::Application::OpenURL("mailto:feedback@example.org");
    opener.Poll(0);
    EXPECT_EQ(handed, (std::vector<std::string>{"https://squad.invalid/privacy-policy", "mailto:feedback@example.org"}));
    EXPECT_EQ(opener.said(), (std::vector<std::string>{
                                 "Opened mailto:feedback@example.org",
                                 "Store page (not opened on the desktop): market://details?id=com.example",
                                 "Store page (not opened on the desktop): " + store,
                                 "Opened https://squad.invalid/privacy-policy",
                             }));

    // Each address is acted on once, however often the window polls.
    opener.Poll(1);
    EXPECT_EQ(handed.size(), 2u);

    systemTakesIt = false;
    engine::Application::OpenURL("https://example.org/");
    opener.Poll(2);
    EXPECT_EQ(opener.said().front(), "Could not open https://example.org/: no browser");
    EXPECT_TRUE(run.LogContains("Could not open https://example.org/: no browser"));
}

}  // namespace
