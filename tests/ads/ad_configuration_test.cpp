// The ads configuration document: the text tables, the boolean rule, what a population
// writes and when it raises its event, the request address and the fallback order with the
// last good copy.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "ads/ad_mediation_server_controller.h"
#include "ads/tark_ads_manager.h"
#include "platform/resources/resources.h"
#include "support/runtime_fixture.h"

using namespace engine;

namespace {

// Feeds JSON text to the ads controller and checks the state it leaves in a spawned
// TarkAdsManager. The fixture counts the populate event, which separates a document that sets up
// placements from one that only sets flags and ids. Most cases go through Populate; the fallback
// test lets the controller pick its own source, and the text-table test needs no manager at all.
class AdConfigurationTest : public RuntimeFixture {
protected:
    // No persistent root in the scene, so the manager's own start downloads nothing.
    TarkAdsManager* manager = Spawn<TarkAdsManager>("AdsManager");
    AdMediationServerController& controller = AdMediationServerController::Instance();
    // GoogleTest builds a new fixture object for each test, so the count starts from 0 every time.
    int raised = 0;

    void SetUp() override {
        AdMediationServerController::onPopulateTarkAdsParmsCallback->Add([this] { ++raised; });
    }
    bool Populate(const std::string& text) { return controller.populateTarkAdsParamsFromFile(text, *manager); }
};

TEST(TarkUtilsTest, TextTablesMatchExactlyAndFallBack) {
    // Names match by exact spelling and case: "Admob" is known but "admob" is not. An unlisted
    // network such as "Vungle" and a missing name both read as NONE.
    struct NetCase {
        std::optional<std::string> text;
        AdNetworkName want;
    } nets[] = {{"Admob", AdNetworkName::ADMOB},       {"Unity", AdNetworkName::UNITY},
                {"TarkAds", AdNetworkName::TARKADS},   {"Applovin", AdNetworkName::APPLOVIN},
                {"Facebook", AdNetworkName::FACEBOOK}, {"IronSource", AdNetworkName::IRONSOURCE},
                {"Mopub", AdNetworkName::MOPUB},       {"Vungle", AdNetworkName::NONE},
                {"admob", AdNetworkName::NONE},        {std::nullopt, AdNetworkName::NONE}};
    for (const auto& c : nets)
        EXPECT_EQ(TarkUtils::GetNetworkNameEnumFromString(c.text), c.want) << c.text.value_or("<none>");

    // Unlike networks, positions fall back to a usable value: "Center" and "Top" both come out as
    // Top, although the enum has a Center of its own.
    struct PosCase {
        std::string text;
        BannerPosition want;
    } positions[] = {{"TopCentre", BannerPosition::Top},   {"BottomCentre", BannerPosition::Bottom},
                     {"TopLeft", BannerPosition::TopLeft}, {"BottomRight", BannerPosition::BottomRight},
                     {"Center", BannerPosition::Top},      {"Top", BannerPosition::Top}};
    for (const auto& c : positions) EXPECT_EQ(TarkUtils::GetBannerPositionEnumFromString(c.text), c.want) << c.text;
    // The size text makes no difference here: even "Leaderboard" gives Banner.
    for (const char* size : {"Banner", "Leaderboard", "anything"})
        EXPECT_EQ(TarkUtils::GetBannerSizeEnumFromString(std::string(size)), BannerSize::Banner);

    EXPECT_EQ(TarkUtils::GetPlaceholderNameEnumFromString(std::string("RewardedLocation3")),
              PlaceholderName::RewardedLocation3);
    EXPECT_EQ(TarkUtils::GetPlaceholderNameEnumFromString(std::string("MainMenuPlay")), PlaceholderName::MainMenuPlay);
    EXPECT_EQ(TarkUtils::GetPlaceholderNameEnumFromString(std::string("NONE")), PlaceholderName::NONE);
    EXPECT_EQ(TarkUtils::GetAdmobBannerPosFromTarkBannerPos(BannerPosition::Center), admob::AdPosition::TopRight);
    EXPECT_FALSE(TarkUtils::GetAdmobBannerSizeFromTarkBannerSize(BannerSize::NONE));
}

TEST_F(AdConfigurationTest, AllEnabledFollowsTheBooleanRule) {
    // Zero reads as on, both as a number and as text, so a document turns ads off with false and
    // not with 0. A null and an absent key read as off.
    struct Case {
        const char* value;  // JSON text of "AllEnabled"; nullptr: absent
        bool on;
    } cases[] = {{"true", true},   {"\"TRUE\"", true},   {"\"1\"", true}, {"\"0\"", true}, {"0", true},
                 {"false", false}, {"\"False\"", false}, {"\"\"", false}, {"null", false}, {nullptr, false}};
    for (const Case& c : cases) {
        std::string doc = c.value ? std::string(R"({"AllEnabled": )") + c.value + "}" : "{}";
        // Even "{}" must populate successfully: ads being off is a setting taken from a readable
        // document, not a failure.
        ASSERT_TRUE(Populate(doc)) << doc;
        EXPECT_EQ(manager->_AllEnabled, c.on) << doc;
    }
}

TEST_F(AdConfigurationTest, WithoutAdTypeTheIdsAndTestModeAreSetAndNoEventIsRaised) {
    manager->_tarkAdNetworkIDS._fbInterID = "kept only until a fresh record replaces it";
    ASSERT_TRUE(Populate(R"({"AllEnabled": true, "TestMode": "yes",
                             "AdIDs": {"AdmobAppID": "app", "UnityAppID": 3718254, "VungleAppID": "v"}})"));
    EXPECT_TRUE(manager->_AllEnabled);
    // "yes" is none of the values that read as off, so it turns test mode on.
    EXPECT_TRUE(manager->_TestMode);
    EXPECT_EQ(manager->_tarkAdNetworkIDS._admobAppID, "app");
    // The document gives this id as a bare number, and it is stored as text.
    EXPECT_EQ(manager->_tarkAdNetworkIDS._unityAppID, "3718254");
    // The id set before the call is gone because the ids are replaced as one record, not merged
    // into the old one. The Vungle id stays unset although the document supplies one.
    EXPECT_FALSE(manager->_tarkAdNetworkIDS._fbInterID);
    EXPECT_FALSE(manager->_tarkAdNetworkIDS._VungleAppID);
    EXPECT_EQ(raised, 0);
}

TEST_F(AdConfigurationTest, PlaceholdersKeepDocumentOrderAndUnknownNamesReadAsNone) {
    // The banner section is found under "BanerAd", with a single n, so keep that spelling when
    // editing this text. The unknown names sit in front of known ones on purpose, to show whether
    // later entries shift.
    ASSERT_TRUE(Populate(R"({"AllEnabled": "true", "AdType": {
        "BanerAd": {"Enabled": "true", "Position": "Center", "Size": "Leaderboard", "Network": ["Applovin", "Admob"]},
        "Interstitial": {"placeholder": {
            "PauseBtn": {"Network": ["Unity", "Admob"]},
            "NoSuchPlace": {"Network": ["Admob"]},
            "HomeBtn": {"Network": ["Vungle", "Unity", "Admob"]}}}}})"));
    // One event for the whole document, not one for each section or placeholder.
    EXPECT_EQ(raised, 1);
    const auto& banner = manager->_tarkAdType._tarkBannerMediation;
    EXPECT_TRUE(banner._isEnabled);
    // Position and size pass through the same text tables as above: "Center" becomes Top and
    // "Leaderboard" becomes Banner.
    EXPECT_EQ(banner._position, BannerPosition::Top);
    EXPECT_EQ(banner._size, BannerSize::Banner);
    EXPECT_EQ(banner._adNetworkName, (std::vector{AdNetworkName::APPLOVIN, AdNetworkName::ADMOB}));
    const auto& list = manager->_tarkAdType._tarkInterstitialMediation._placeHolder;
    // The unknown "NoSuchPlace" keeps its slot as NONE instead of being dropped, so "HomeBtn" is
    // still the third entry.
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0]._placeholderName, PlaceholderName::PauseBtn);
    EXPECT_EQ(list[0]._adNetworkName, (std::vector{AdNetworkName::UNITY, AdNetworkName::ADMOB}));
    EXPECT_EQ(list[1]._placeholderName, PlaceholderName::NONE);
    // An unknown network keeps its slot too: "Vungle" becomes NONE ahead of Unity and Admob, so
    // code walking this list has to expect NONE entries.
    EXPECT_EQ(list[2]._adNetworkName, (std::vector{AdNetworkName::NONE, AdNetworkName::UNITY, AdNetworkName::ADMOB}));
    // "Rewarded" is missing: an empty list, and the event was still raised above.
    EXPECT_TRUE(manager->_tarkAdType._tarkRewardedMediation._placeHolder.empty());
}

TEST_F(AdConfigurationTest, DisabledAndUnreadableDocumentsGiveTheDisabledConfiguration) {
    // Four ways to end up disabled: ads switched off in a readable document, text that is not
    // JSON, an array where an object is expected, and arrays nested many levels deep.
    for (const char* doc : {R"({"AllEnabled": false, "AdType": {}})", "not json", "[1, 2]",
                            "{\"a\":[[[[[[[[[[[[[[[[[[1]]]]]]]]]]]]]]]]]]}"}) {
        // Both flags are raised before each document; otherwise the expectations below would also
        // pass for a document that left the manager untouched.
        manager->_AllEnabled = true;
        manager->_TestMode = true;
        Populate(doc);
        EXPECT_FALSE(manager->_AllEnabled) << doc;
        EXPECT_FALSE(manager->_TestMode) << doc;
        EXPECT_EQ(manager->_tarkAdNetworkIDS._admobAppID, "") << doc;
        EXPECT_FALSE(manager->_tarkAdNetworkIDS._VungleAppID) << doc;
    }
    // This holds for the first document as well, even though it carries an "AdType".
    EXPECT_EQ(raised, 0);
    EXPECT_FALSE(
        AdMediationServerController::ParseDocument(std::string(TarkConfigDownload::kMaxBodyBytes + 1, ' ')).ok());
}

TEST_F(AdConfigurationTest, RequestAddressIsBaseMediationPackageAndNumber) {
    // The number is written with six significant digits, so 37.28519 becomes 37.2852. The slashes
    // come from the base and folder arguments, and the package name gets ".json" added.
    EXPECT_EQ(TarkConfigDownload::RequestUrl("https://a.example/", "AdsMediation/", "com.example.game", 37.28519),
              "https://a.example/AdsMediation/com.example.game.json?random=37.2852");
}

TEST_F(AdConfigurationTest, FallbackTakesTheLastGoodCopyBeforeThePackagedDocument) {
    // The process id in the folder name keeps test runs at the same time apart, and clearing the
    // folder first removes leftovers from an earlier process with the same id.
    auto dir = std::filesystem::temp_directory_path() / ("squad-ads-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    // Has to be set before the first fallback: the folder is empty, so no saved copy is found and
    // the packaged document is used.
    TarkLastGoodDocument::directory = dir;

    // This document and the one saved below differ only in "TestMode", so that flag shows which of
    // them was really applied, beyond what the controller reports as its source.
    Resources::Register("AdsData", R"({"AllEnabled": "true", "TestMode": "false"})");
    controller.UseFallback(*manager);
    EXPECT_EQ(controller.source, AdsConfigSource::Packaged);
    EXPECT_FALSE(manager->_TestMode);

    ASSERT_TRUE(AdMediationServerController::LastGood().Save(R"({"AllEnabled": "true", "TestMode": "true"})"));
    // A finished save must leave no temporary file beside the real one.
    EXPECT_FALSE(std::filesystem::exists(dir / "AdsData.lastgood.json.tmp"));
    controller.UseFallback(*manager);
    EXPECT_EQ(controller.source, AdsConfigSource::LastGood);
    EXPECT_TRUE(manager->_TestMode);

    // A copy damaged on disk is passed over for the packaged document.
    std::ofstream(dir / AdMediationServerController::kLastGoodFile) << "{\"AllEnabled\": tr";
    controller.UseFallback(*manager);
    EXPECT_EQ(controller.source, AdsConfigSource::Packaged);
    EXPECT_FALSE(manager->_TestMode);

    // Now neither the saved copy nor the packaged document can be read, and the fallback must end
    // with ads off instead of keeping the earlier settings.
    Resources::Unregister("AdsData");
    Resources::Register("AdsData", "garbage");
    controller.UseFallback(*manager);
    EXPECT_FALSE(manager->_AllEnabled);
    std::filesystem::remove_all(dir);
}

TEST_F(AdConfigurationTest, PackagedDocumentTurnsAdsOnInTestModeForEveryRequestedPlaceholder) {
    // Reads the packaged document itself and not a sample, so an edit to that document can make
    // this test fail.
    auto text = Resources::LoadText(TarkConstants::FILE_PATH_ADSDATA);
    ASSERT_TRUE(text);
    ASSERT_TRUE(Populate(*text));
    EXPECT_TRUE(manager->_AllEnabled);
    EXPECT_TRUE(manager->_TestMode);
    // A placeholder listed without any network does not count, since a request for it would have
    // no network to try.
    auto has = [](const std::vector<PlaceHolder>& list, PlaceholderName name) {
        for (const auto& p : list)
            if (p._placeholderName == name && !p._adNetworkName.empty()) return true;
        return false;
    };
    using P = PlaceholderName;
    for (P p : {P::LvlSelectNext, P::ItemSelectNext, P::GamePlayComplete, P::GamePlayFail, P::SettingsBtn, P::HomeBtn,
                P::RetryBtn, P::PauseBtn})
        EXPECT_TRUE(has(manager->_tarkAdType._tarkInterstitialMediation._placeHolder, p)) << ToString(p);
    // The wallet's video buttons ask for LvlSelectionRewarded, RewardedLocation1 and
    // RewardedLocation2; dropping one of them from the document would leave its offers with no
    // network listed.
    for (P p : {P::MainMenuRewarded, P::LvlSelectionRewarded, P::ItemSelectionRewarded, P::RewardedLocation1,
                P::RewardedLocation2})
        EXPECT_TRUE(has(manager->_tarkAdType._tarkRewardedMediation._placeHolder, p)) << ToString(p);
}

}  // namespace
