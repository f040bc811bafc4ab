// Cross-promotion against the configuration server on 127.0.0.1, serving a copy of the
// sample root (this app in Group2 with four packages: its own, two with both pictures, one
// with an icon only): which apps reach each list, the icon's rotation, placement and hide
// button, the interstitial's turns and its end, and each failure of the server's answers.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/config_server.h"
#include "crosspromo/cross_promo_client_controller.h"
#include "crosspromo/cross_promo_interstitial.h"
#include "crosspromo/cross_promotion_server_controller.h"
#include "ads/tark_ads_manager.h"
#include "platform/device/application.h"
#include "platform/settings/settings.h"
#include "platform/ui/ui_query.h"
#include "scenes/splash/cross_promo_objects.h"
#include "sdk_common/tark_all_plugins_donot_destroy.h"
#include "sdk_common/tark_logs_manager.h"
#include "support/runtime_fixture.h"

namespace {

namespace fs = std::filesystem;
using namespace engine;

// This app's own package: it names the files the server is asked for under GroupsController and
// EnableController, and it is the one entry of the sample root that must not reach either list.
const std::string kOwn = "com.tark.squadshooter";
const std::string kStore = "https://play.google.com/store/apps/details?id=";

// Keeps the order of the list, so comparing the result checks the order of the apps as well as
// which ones arrived.
std::vector<std::string> Packages(const std::vector<AppDetails>& apps) {
    std::vector<std::string> out;
    for (const AppDetails& a : apps) out.push_back(a.packageName);
    return out;
}

// A copy of the sample root served on a free port for as long as the object lives.
class PromoServer {
public:
    // The folder name joins the process id and the running test's name, so test processes running
    // side by side do not share a root. It needs a running test, since current_test_info() is null
    // outside one. Port 0 lets the system choose, so the address must be read from BaseUrl() after
    // Start. The check is an EXPECT because a constructor cannot use the ASSERT macros.
    PromoServer() {
        root_ = fs::temp_directory_path() /
                ("squad-crosspromo-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root_);
        fs::create_directories(root_);
        fs::copy(fs::path(SQUAD_RESOURCES_DIR) / "config-server" / "CrossPromotion", root_ / "CrossPromotion",
                 fs::copy_options::recursive);
        std::string error;
        EXPECT_TRUE(server_.Start(root_, 0, &error)) << error;
    }
    ~PromoServer() {
        // The server stops before its files go, so it is not left serving a folder that is being
        // deleted.
        server_.Stop();
        fs::remove_all(root_);
    }
    // The temporary stream closes at the end of the statement, so the whole text is in the file
    // before the next call. An existing file is replaced, not added to.
    void Write(const std::string& path, const std::string& text) { std::ofstream(root_ / path) << text; }
    void Remove(const std::string& path) { fs::remove(root_ / path); }
    void Copy(const std::string& from, const std::string& to) { fs::copy_file(root_ / from, root_ / to); }
    std::string BaseUrl() const { return server_.BaseUrl(); }

private:
    fs::path root_;
    squad::ConfigServer server_;
};

// Plain pointers that own nothing; either may be null, so callers check both before use.
struct Promo {
    CrossPromoClientController* client = nullptr;
    CrossPromoInterstitial* interstitial = nullptr;
};

// The services as the splash builds them, pointed at `baseUrl`, then the downloads given the
// frames they need.
Promo Boot(TestRun& run, const std::string& baseUrl, DomainName domain = DomainName::BRISCO_DOT_COM) {
    // The address, the domain and the log switch are all set before BuildCrossPromotion, and only
    // then are frames stepped. The 60 frames are a fixed allowance, not a wait for completion:
    // callers read the lists straight afterwards, so every download has to fit within them.
    Settings s = Settings::Current();
    s.configServerBrisco = baseUrl;
    Settings::SetCurrent(s);
    TestRun::Spawn<TarkAllPluginsDonotDestroy>("TarkAllPluginsDonotDestroy")->_domianNameURL = domain;
    TestRun::Spawn<TarkLogsManager>("TarkLogsManager")->_DebugLog = true;
    BuildCrossPromotion();
    run.StepFrames(60);
    return {CrossPromoClientController::Instance->get(), CrossPromoInterstitial::Instance->get()};
}

// Builds the expected line with the logs manager's own formatter, so the tests follow its format
// instead of repeating it.
std::string Line(const std::string& text) {
    return TarkLogsManager::FormatLine(CrossPromotionServerController::kClassName, text);
}

// A path that finds no button gives a default PressResult, so a null button is never dereferenced.
ui::PressResult Tap(const char* path) {
    Button* b = ui::FindButton(path, ui::Scope::All);
    if (!b) return {};
    return ui::Press(*b);
}

// The server is a member, so it already runs when a test body starts, while Boot is left to the
// body. That gap lets a test change the served files before the services download them.
class CrossPromotionTest : public RuntimeFixture {
protected:
    void Boot() {
        // The leading :: is needed: inside the class the plain name finds this method, which hides
        // the free function.
        Promo p = ::Boot(*this, server.BaseUrl());
        client = p.client;
        interstitial = p.interstitial;
        ASSERT_NE(client, nullptr);
        ASSERT_NE(interstitial, nullptr);
    }
    GameObject* Panel() { return client->_CrossPromoPannel.get(); }

    PromoServer server;
    CrossPromoClientController* client = nullptr;
    CrossPromoInterstitial* interstitial = nullptr;
};

// Of the four packages the own one is dropped, leaving three icons. Only two of those three have
// an interstitial picture, so the second list is one shorter and exactly one 404 is logged.
TEST_F(CrossPromotionTest, OwnPackageIsSkippedAndAnIconWithoutPictureIsInTheRotationOnly) {
    Boot();
    EXPECT_EQ(Packages(client->apps()),
              (std::vector<std::string>{"com.tark.zombiesniper", "com.tark.tankrush", "com.tark.skyracer"}));
    EXPECT_EQ(Packages(interstitial->_crossPromoAppsData),
              (std::vector<std::string>{"com.tark.zombiesniper", "com.tark.tankrush"}));
    for (const AppDetails& a : client->apps()) {
        EXPECT_EQ(a.url, kStore + a.packageName);
        ASSERT_TRUE(a.icon.pixels);
        EXPECT_EQ(a.icon.pixels->width, 64);
        EXPECT_EQ(a.icon.name, "Icons/" + a.packageName + ".png");
    }
    // Both lists use the same AppDetails type, and here the icon field holds the large
    // interstitial picture: 320 pixels wide against 64 in the icon list.
    EXPECT_EQ(interstitial->_crossPromoAppsData[0].icon.pixels->width, 320);
    EXPECT_TRUE(interstitial->isLoaded());
    // No loading line for the own package shows it is skipped before its download starts, not
    // filtered out afterwards.
    EXPECT_EQ(TestRun::LogCount(Line("icon Loading start For Package .... " + kOwn)), 0u);
    EXPECT_EQ(TestRun::LogCount(Line("LoadInterstitials: HTTP status 404")), 1u) << "the icon-only app's picture";
}

TEST_F(CrossPromotionTest, ThreeAppsGiveSixClosesInTurnThenTheInterstitialIsNotLoaded) {
    // Gives the icon-only app a picture, which makes three interstitials. It must come before
    // Boot, because the lists are filled there.
    server.Copy("CrossPromotion/Interstitials/com.tark.tankrush.jpg",
                "CrossPromotion/Interstitials/com.tark.skyracer.jpg");
    Boot();
    ASSERT_EQ(interstitial->_crossPromoAppsData.size(), 3u);
    // The showings go through the object the ads manager holds, while the fixture's pointer is
    // used to look at the resulting state.
    auto promo = TarkAdsManager::crossPromoInterstitial.get();
    ASSERT_TRUE(promo) << "the ads manager's TARKADS network";
    int opened = 0, closed = 0;
    promo->onAdOpening.AddListener([&](const std::string&) { ++opened; });
    promo->onAdClosed.AddListener([&](const std::string&) { ++closed; });

    std::vector<std::string> shown;
    // Three apps shown twice each make six turns. Even turns end with the close button and odd
    // ones with install, so turns 1, 3 and 5 open the store pages of tankrush, zombiesniper and
    // skyracer, which is the order expected below.
    for (int i = 0; i < 6; ++i) {
        ASSERT_TRUE(promo->isLoaded()) << i;
        promo->showInterstitial();
        shown.push_back(interstitial->currentPackage);
        EXPECT_EQ(ui::FindImage("CrossPromoInterstitialCanvas/_interstitialPanel/_adImage")->sprite.name,
                  "Interstitials/" + interstitial->currentPackage + ".jpg");
        // Every other showing ends with the install button: the store page, then closed.
        ASSERT_TRUE(Tap(i % 2 ? "CrossPromoInterstitialCanvas/_interstitialPanel/_installButton"
                              : "CrossPromoInterstitialCanvas/_interstitialPanel/CloseBtn"));
        EXPECT_FALSE(interstitial->showing());
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"com.tark.zombiesniper", "com.tark.tankrush", "com.tark.skyracer",
                                               "com.tark.zombiesniper", "com.tark.tankrush", "com.tark.skyracer"}));
    EXPECT_EQ(Application::OpenedURLs(),
              (std::vector<std::string>{kStore + "com.tark.tankrush", kStore + "com.tark.zombiesniper",
                                        kStore + "com.tark.skyracer"}));
    EXPECT_EQ(opened, 6);
    EXPECT_EQ(closed, 6);
    EXPECT_FALSE(interstitial->isLoaded());
    promo->showInterstitial();
    EXPECT_FALSE(interstitial->showing()) << "not loaded any more: nothing shows";
    // The seventh call adds no impression, so a refused showing is not counted.
    EXPECT_EQ(interstitial->impressions(), 6);
}

TEST_F(CrossPromotionTest, PlacementPerScreenAndTheHideButtonRule) {
    Boot();
    struct Case {
        int screen;
        int expectedPlacement;  // the entry used: an unknown screen keeps the last one
        bool hideButton;
    } cases[] = {
        {static_cast<int>(ScreeName::GamePlay), 2, true},
        {static_cast<int>(ScreeName::Loading), 1, false},
        {9, 1, false},
        {static_cast<int>(ScreeName::MainMenu), 0, true},
        {static_cast<int>(ScreeName::ItemSelection), 3, false},
    };
    // The rows depend on their order: screen 9 is unknown and expects placement 1 only because
    // Loading, just before it, set that one.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen);
        // Hiding first makes every row prove that ShowIcons brings the icon back. Hiding works by
        // scaling the panel to zero, unlike the player's hide button, which deactivates it.
        client->HideIcons();
        EXPECT_EQ(Panel()->transform()->localScale().x, 0.0f);
        EXPECT_FALSE(ui::CheckPress(*client->_crossPromoBtn.get())) << "a hidden icon cannot be tapped";
        client->ShowIcons(c.screen);
        const CrossPromoModel& m = client->_crossPromoModel[static_cast<std::size_t>(c.expectedPlacement)];
        EXPECT_EQ(client->placement(), c.expectedPlacement);
        EXPECT_EQ(Panel()->GetComponent<UiRect>()->anchoredPosition, (Vector2{m.iconPosition.x, m.iconPosition.y}));
        EXPECT_EQ(Panel()->GetComponent<UiRect>()->sizeDelta, m.iconSize);
        // This measures the button and not the panel, so a match with the model's icon size shows
        // that the button stretches with its parent.
        auto onScreen = ui::RectOnScreen(*client->_crossPromoBtn->gameObject());
        ASSERT_TRUE(onScreen);
        EXPECT_FLOAT_EQ(onScreen->width(), m.iconSize.x) << "the icon fills its panel";
        EXPECT_EQ(client->_hideButton->activeSelf(), c.hideButton);
        EXPECT_TRUE(client->visible());
    }
}

TEST_F(CrossPromotionTest, IconRotatesAndAfterTheHideButtonGoesOnUnseenUntilItComesBack) {
    Boot();
    client->ShowIcons(ScreeName::GamePlay);
    // Read before the tap, so the opened address can be compared with the app that was on show at
    // that moment.
    const std::string first = client->currentPackage;
    ASSERT_FALSE(first.empty());
    ASSERT_TRUE(Tap("CrossPromoCanvas/_CrossPromoPannel/_crossPromoBtn"));
    EXPECT_EQ(Application::OpenedURLs().back(), kStore + first) << "the app on show, not the next one";
    EXPECT_EQ(ui::FindImage("CrossPromoCanvas/_CrossPromoPannel/_crossPromoBtn")->sprite.name,
              "Icons/" + first + ".png");

    ASSERT_TRUE(Tap("CrossPromoCanvas/_CrossPromoPannel/_hideButton"));
    EXPECT_TRUE(client->HideFlag);
    EXPECT_FALSE(Panel()->activeSelf());
    std::vector<std::string> seen{first};
    // The rotation must go on while the panel is inactive. With three apps, seen[0] is the first
    // and seen[3] is the same one again. The panel is expected to stay hidden throughout, so the
    // hidden interval has to be longer than three rotation times.
    for (int i = 0; i < 3; ++i) {
        StepSeconds(CrossPromoClientController::kRotationSeconds);
        seen.push_back(client->currentPackage);
        EXPECT_FALSE(Panel()->activeSelf());
        client->ShowIcons(ScreeName::MainMenu);  // a screen opening does not undo the player's choice
        EXPECT_FALSE(client->visible());
    }
    EXPECT_NE(seen[1], seen[0]);
    EXPECT_EQ(seen[3], seen[0]) << "three apps: back to the first after three turns";
    // Three rotation times have already passed since the tap, so one more full interval is sure to
    // carry the clock past the end of the hiding.
    StepSeconds(CrossPromoClientController::kHiddenIntervalSeconds);
    EXPECT_FALSE(client->HideFlag);
    EXPECT_TRUE(client->visible());
}

// Each failure of the server's answers, as the client ends up: each case a run of its own.
TEST(CrossPromotionFailures, EachEndsAsItsRowSays) {
    // Exactly wants the service's formatted line once; PartOfAWarningOrError accepts the text
    // inside a line of either level; Never wants no Info line containing it.
    enum class Logged { Exactly, PartOfAWarningOrError, Never };
    struct Case {
        const char* name;
        // Changes the served files before the services start; an empty function leaves the sample
        // root as it is.
        std::function<void(PromoServer&)> setUp;
        bool serverDown;
        DomainName domain;
        Logged how;
        const char* logged;  // the service's line, or a part of an engine line
        std::size_t icons, interstitials;
    };
    // The lambdas in the table capture these paths by reference, so they must outlive the loop
    // that runs them.
    const std::string groups = "CrossPromotion/GroupsController/" + kOwn + ".txt";
    const std::string enable = "CrossPromotion/EnableController/" + kOwn + ".txt";
    const auto brisco = DomainName::BRISCO_DOT_COM;
    const Case cases[] = {
        {"no domain", {}, false, DomainName::NONE, Logged::Exactly,
         "Dear Developer Select Domain Name For Cross Promotion", 0, 0},
        {"server down", {}, true, brisco, Logged::PartOfAWarningOrError, "TarkLogsManager: CrossPromotionServerController: ", 0, 0},
        {"group 404", [&](PromoServer& s) { s.Remove(groups); }, false, brisco, Logged::Exactly, "HTTP status 404", 0,
         0},
        {"no Group in the answer", [&](PromoServer& s) { s.Write(groups, "group2"); }, false, brisco, Logged::Exactly,
         "Package name missmatch", 0, 0},
        {"enable 0", [&](PromoServer& s) { s.Write(enable, "0"); }, false, brisco, Logged::Exactly,
         "Cross Promotion Is Disabled From Server Side", 0, 0},
        {"enable with a newline", [&](PromoServer& s) { s.Write(enable, "1\n"); }, false, brisco, Logged::Exactly,
         "Cross Promotion Is Disabled From Server Side", 0, 0},
        {"enable 404", [&](PromoServer& s) { s.Remove(enable); }, false, brisco, Logged::Exactly,
         "Cross Promotion Is Disabled From Server Side", 0, 0},
        // Used exactly as it came: a group with a trailing blank is not the document's key.
        {"group with a blank", [&](PromoServer& s) { s.Write(groups, "Group2 "); }, false, brisco, Logged::Never,
         "icon Loading start For Package", 0, 0},
        {"more-apps 404", [&](PromoServer& s) { s.Remove("CrossPromotion/MoreApps.json"); }, false, brisco,
         Logged::PartOfAWarningOrError, "HTTP status 404", 0, 0},
        {"more-apps not JSON", [&](PromoServer& s) { s.Write("CrossPromotion/MoreApps.json", "<html>"); }, false,
         brisco, Logged::PartOfAWarningOrError, "MoreApps.json: ", 0, 0},
        {"a broken picture in each list",
         [&](PromoServer& s) {
             // The bytes open with a real PNG signature, so the file looks like a PNG and fails
             // only in what follows. One of three icons is lost, leaving 2.
             s.Write("CrossPromotion/Icons/com.tark.zombiesniper.png", "\x89PNG\r\n\x1a\n broken");
             // A different app is broken here, so one of two interstitials is lost, leaving 1, and
             // each list is seen to drop only its own failed picture.
             s.Write("CrossPromotion/Interstitials/com.tark.tankrush.jpg", "not a jpg");
         },
         false, brisco, Logged::PartOfAWarningOrError, "bad PNG picture", 2, 1},
        {"every interstitial picture fails",
         [&](PromoServer& s) {
             // These are the only two interstitial pictures in the sample root, so that list ends
             // empty while all three icons remain.
             s.Remove("CrossPromotion/Interstitials/com.tark.zombiesniper.jpg");
             s.Remove("CrossPromotion/Interstitials/com.tark.tankrush.jpg");
         },
         false, brisco, Logged::Never, "CrossPromotionServerController__onInterstitialLoaded()", 3, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case uses the same folder name, as the test and process are the same, but the
        // constructor clears and copies it again, so no case sees another's changes. The server is
        // declared before the run and is therefore destroyed after it.
        PromoServer server;
        if (c.setUp) c.setUp(server);
        TestRun run;
        // The server-down case still builds a server but points the services at port 9 of this
        // machine, where no listener is expected.
        Promo p = Boot(run, c.serverDown ? "http://127.0.0.1:9/" : server.BaseUrl(), c.domain);
        ASSERT_TRUE(p.client && p.interstitial);
        switch (c.how) {
            case Logged::Exactly: EXPECT_EQ(TestRun::LogCount(Line(c.logged)), 1u); break;
            case Logged::PartOfAWarningOrError:
                // Fails only if both levels lack the text; one line at either level is enough.
                EXPECT_FALSE(TestRun::LogLinesWith(c.logged, LogLevel::Warning).empty() &&
                             TestRun::LogLinesWith(c.logged, LogLevel::Error).empty());
                break;
            case Logged::Never:
                EXPECT_TRUE(TestRun::LogLinesWith(c.logged, LogLevel::Info).empty());
                break;
        }
        EXPECT_EQ(p.client->apps().size(), c.icons);
        EXPECT_EQ(p.interstitial->_crossPromoAppsData.size(), c.interstitials);
        EXPECT_EQ(p.interstitial->isLoaded(), c.interstitials > 0);
        // With an empty icon list, asking for the icon must leave it invisible, so a failed
        // download never shows an empty panel.
        p.client->ShowIcons(ScreeName::MainMenu);
        EXPECT_EQ(p.client->visible(), c.icons > 0);
    }
}

}  // namespace
