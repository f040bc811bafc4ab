// Before the menus: the splash timing and its store switch, the device log and the quality
// chosen from memory, the loading screen's picks and the privacy notice shown once.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <set>

#include "frontend/loading.h"
#include "frontend/new_privacy_policy.h"
#include "frontend/splash_screen.h"
#include "platform/device/application.h"
#include "platform/device/quality_settings.h"
#include "platform/device/system_info.h"
#include "platform/prefs/prefs_store.h"
#include "platform/settings/settings.h"
#include "support/runtime_fixture.h"

using namespace engine;

namespace {

// Checks what the player meets before the menus, one TestRun per case so that no case leans on
// another's state. Builders create the objects and fill their fields; the test then steps frames
// or seconds, or calls a method directly, and reads the outcome from active flags, the captured
// log, PlayerPrefs or the active scene. Stored values and device overrides go in before the
// component under test runs, because it acts on what it finds at that moment.
struct SplashParts {
    SplashScreen* splash = nullptr;
    GameObject* image = nullptr;
    GameObject* loading = nullptr;
};

SplashParts BuildSplash(bool deletePrefs) {
    // The scope lives until the return, so every field below is assigned before it ends.
    WakeScope scope;
    SplashParts p;
    GameObject* canvas = GameObject::Create("SplashCanvas");
    p.splash = canvas->AddComponent<SplashScreen>();
    p.image = GameObject::Create("_SplashImg", canvas->transform());
    p.splash->_SplashImg = p.image->AddComponent<Image>();
    p.loading = GameObject::Create("_LoadingScreen", canvas->transform());
    // Starts hidden, so that finding it later proves the splash switched it on.
    p.loading->SetActive(false);
    p.splash->_LoadingScreen = p.loading;
    p.splash->DeletePlayerPref = deletePrefs;
    return p;
}

std::vector<SceneEntry> TwoScenes(bool deletePrefs) {
    // The order gives the build indices: Splash is 0 and MainMenu is 1. The flag is captured by
    // value because the builder runs at boot, after this function has returned. The menu builds
    // nothing, since only its name and index are checked.
    return {{"Splash", [deletePrefs] { BuildSplash(deletePrefs); }}, {"MainMenu", [] {}}};
}

TEST(SplashScreen, SplashTwoSecondsThenLoadingFiveThenTheMenu) {
    TestRun run(TwoScenes(false));
    ASSERT_TRUE(run.runtime().BootScene(0));
    // Kept as a pointer while the image is active; once it is hidden, a search by path would no
    // longer return it.
    GameObject* image = GameObject::Find("SplashCanvas/_SplashImg");
    ASSERT_NE(image, nullptr);
    // The steps straddle both deadlines: 1.95 s is just before the switch at 2 s, and 0.1 s more
    // makes 2.05 s, just past it.
    run.StepSeconds(1.95);
    EXPECT_TRUE(image->activeSelf());
    // Null means inactive here, not absent: BuildSplash did create the object.
    EXPECT_EQ(GameObject::Find("SplashCanvas/_LoadingScreen"), nullptr);
    run.StepSeconds(0.1);
    EXPECT_FALSE(image->activeSelf());
    EXPECT_NE(GameObject::Find("SplashCanvas/_LoadingScreen"), nullptr);
    run.StepSeconds(4.85);  // 6.9 s in
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, 0);
    // Now 7.05 s in, just past the 2 + 5 s total.
    run.StepSeconds(0.15);
    EXPECT_EQ(SceneManager::GetActiveScene().name, "MainMenu");
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, 1);
}

TEST(SplashScreen, DeletePlayerPrefClearsTheStoreAtStartOnly) {
    // The false pass is the control: it shows that the keys vanish because of the switch and not
    // because of booting.
    for (bool deletePrefs : {false, true}) {
        TestRun run(TwoScenes(deletePrefs));
        // Stored before the boot, as the clearing happens at start.
        PlayerPrefs::SetInt("Cash", 500);
        PlayerPrefs::SetInt("OnlyOnce", 1);
        ASSERT_TRUE(run.runtime().BootScene(0));
        run.StepFrames(1);
        EXPECT_EQ(PlayerPrefs::HasKey("Cash"), !deletePrefs) << deletePrefs;
        EXPECT_EQ(PlayerPrefs::HasKey("OnlyOnce"), !deletePrefs) << deletePrefs;
        // Only at start: what is stored afterwards stays.
        PlayerPrefs::SetInt("Cash", 7);
        // Long enough to pass the change to the loading screen at 2 s, yet short of the scene
        // change at 7 s, so a second clearing along the way would show.
        run.StepSeconds(3);
        EXPECT_EQ(PlayerPrefs::GetInt("Cash"), 7);
    }
}

TEST(SplashScreen, QualityFromDeviceMemory) {
    struct Case {
        int memory;
        int level;
        const char* line;
    };
    // Values sit on both sides of each limit: 3000 and up gives level 2, 1001 to 2999 gives 1, and
    // 1000 or less gives 0, including a reported memory of 0.
    const Case cases[] = {
        {3000, 2, "DEVICE INFO: QUALITY SETTING: Very High"}, {8000, 2, "DEVICE INFO: QUALITY SETTING: Very High"},
        {2999, 1, "DEVICE INFO: QUALITY SETTING: MEDIUM"},    {1001, 1, "DEVICE INFO: QUALITY SETTING: MEDIUM"},
        {1000, 0, "DEVICE INFO: QUALITY SETTING: Very LOW"},  {0, 0, "DEVICE INFO: QUALITY SETTING: Very LOW"}};
    for (const Case& c : cases) {
        TestRun run;
        DeviceDescription d = DeviceDescription::Deterministic();
        d.systemMemorySize = c.memory;
        SystemInfo::SetOverride(d);
        auto* splash = TestRun::Spawn<SplashScreen>("Splash");
        splash->SetQualitySettings();
        EXPECT_EQ(QualitySettings::GetQualityLevel(), c.level) << c.memory;
        EXPECT_TRUE(TestRun::LogContains(c.line)) << c.memory;
        // The chosen level is applied but not stored under this key.
        EXPECT_FALSE(PlayerPrefs::HasKey("QualityLevel"));
    }
}

TEST(SplashScreen, DeviceLogOneLinePerItemInOrder) {
    TestRun run;
    DeviceDescription d = DeviceDescription::Deterministic();
    d.deviceModel = "Phone X";
    d.deviceType = DeviceType::Handheld;
    d.graphicsDeviceType = GraphicsDeviceType::OpenGLES3;
    d.systemMemorySize = 2048;
    SystemInfo::SetOverride(d);
    // Drops whatever was logged during setup, so the count below covers only the spawn and the
    // call.
    Log::ClearCapture();
    TestRun::Spawn<SplashScreen>("Splash")->LogDeviceInfo();
    std::vector<std::string> lines;
    for (const LogEntry& e : Log::Captured())
        if (e.text.rfind("DEVICE INFO: ", 0) == 0) lines.push_back(e.text);
    // Stops the test before the fixed indices are read; with 15 lines the last valid index is 14.
    ASSERT_EQ(lines.size(), 15u);
    EXPECT_EQ(lines[0], "DEVICE INFO: deviceModel: Phone X");
    EXPECT_EQ(lines[2], "DEVICE INFO: deviceType: Handheld");
    EXPECT_EQ(lines[5], "DEVICE INFO: graphicsDeviceType: OpenGLES3");
    EXPECT_EQ(lines[14], "DEVICE INFO: systemMemorySize: 2048");
}

// A missing tips argument and an empty list differ: nullopt leaves AllTips as the component made
// it, while an empty vector replaces it with no tips at all.
Loading* MakeLoading(std::vector<Sprite> backgrounds, std::optional<std::vector<std::string>> tips) {
    WakeScope scope;
    GameObject* screen = GameObject::Create("Loading");
    auto* loading = screen->AddComponent<Loading>();
    loading->loadingImageComponent = GameObject::Create("Bg", screen->transform())->AddComponent<Image>();
    // The placeholder makes a change visible, even a change to an empty text.
    loading->TextforTips = GameObject::Create("Tip", screen->transform())->AddComponent<Text>("old");
    loading->loadingBackGrounds = std::move(backgrounds);
    if (tips) loading->AllTips = *tips;
    return loading;
}

TEST(Loading, PicksABackgroundAndADefaultTip) {
    TestRun run;
    Loading* loading = MakeLoading({Sprite("A"), Sprite("B"), Sprite("C")}, std::nullopt);
    run.StepFrames(1);
    // The pick is random, so any of the three names passes.
    const std::string& bg = loading->loadingImageComponent->sprite.name;
    EXPECT_TRUE(bg == "A" || bg == "B" || bg == "C") << bg;
    const auto& tips = Loading::kDefaultTips;
    ASSERT_EQ(tips.size(), 3u);
    EXPECT_NE(std::find(tips.begin(), tips.end(), loading->TextforTips->text), tips.end());
}

TEST(Loading, EveryChoiceIsReachedAcrossSeeds) {
    std::set<std::string> backgrounds, tips;
    // If the picks are even, one given tip out of three stays unseen in 40 runs with a chance of
    // (2/3)^40, below one in ten million.
    for (std::uint64_t seed = 1; seed <= 40; ++seed) {
        TestRun run({}, seed);
        Loading* loading = MakeLoading({Sprite("A"), Sprite("B")}, std::vector<std::string>{"t1", "t2", "t3"});
        run.StepFrames(1);
        backgrounds.insert(loading->loadingImageComponent->sprite.name);
        tips.insert(loading->TextforTips->text);
    }
    // Comparing whole sets also fails on a name that was not offered.
    EXPECT_EQ(backgrounds, (std::set<std::string>{"A", "B"}));
    EXPECT_EQ(tips, (std::set<std::string>{"t1", "t2", "t3"}));
}

TEST(Loading, EmptySceneListsAreReportedNotRead) {
    TestRun run;
    Loading* loading = MakeLoading({}, std::vector<std::string>{});
    run.StepFrames(1);
    EXPECT_TRUE(loading->loadingImageComponent->sprite.empty());
    EXPECT_EQ(loading->TextforTips->text, "");
    // One warning for the missing backgrounds and one for the missing tips.
    EXPECT_EQ(TestRun::LogLinesWith("Loading: no", LogLevel::Warning).size(), 2u);
}

TEST(NewPrivacyPolicy, ShownOnTheFirstRunOnly) {
    struct Case {
        std::optional<int> stored;
        bool visibleAfterStart;
    };
    // Only a stored 1 counts as already shown; no value, 0 and 2 all bring the notice up.
    for (Case c : {Case{std::nullopt, true}, Case{1, false}, Case{0, true}, Case{2, true}}) {
        TestRun run;
        if (c.stored) PlayerPrefs::SetInt("OnlyOnce", *c.stored);
        auto* notice = TestRun::Spawn<NewPrivacyPolicy>("PrivacyNotice");
        run.StepFrames(1);
        EXPECT_EQ(notice->gameObject()->activeSelf(), c.visibleAfterStart) << c.stored.value_or(-1);
        // Holds in every case: a stored 0 or 2 is overwritten with 1.
        EXPECT_EQ(PlayerPrefs::GetInt("OnlyOnce"), 1);
    }
}

TEST(NewPrivacyPolicy, OpeningThePageHidesTheNotice) {
    TestRun run;
    auto* notice = TestRun::Spawn<NewPrivacyPolicy>("PrivacyNotice");
    // With nothing stored the notice stays up after this frame, so hiding it is the link's doing.
    run.StepFrames(1);
    notice->OpenPrivacyLink();
    EXPECT_FALSE(notice->gameObject()->activeSelf());
    ASSERT_EQ(Application::OpenedURLs().size(), 1u);
    EXPECT_EQ(Application::OpenedURLs()[0], Settings::Current().privacyUrl);
}

}  // namespace
