// The window's own events as a person makes them, through SDL's queue: the addresses the menu
// opens, the focus going and coming back, F1 and the developer overlay, a drag on the settings'
// sensitivity slider, and the close button, which quits with everything on disk.
#include <gtest/gtest.h>

#include <algorithm>

#include "window_session.h"

namespace {

using squadtest::RectIn;

class WindowEvents : public squadtest::WindowSession {};

bool Has(const nlohmann::json& list, const std::string& text) {
    return std::find(list.begin(), list.end(), text) != list.end();
}

TEST_F(WindowEvents, OverlaySliderDragAddressesFocusAndClose) {
    const std::string slider = "SettingsPanel/_UIRoot/smoothMouse";
    // The slider's row is x 250..550, y 193..217 in UI units: window y 275 is its middle.
    auto run = Play(squadtest::Lines({
                        R"({"cmd":"boot","scene":0,"store":"disk","seed":3})",
                        R"({"cmd":"advance","seconds":8})",
                        R"({"cmd":"tap","target":"Canvas/PrivacyNotice/PrivacyNoticeOkBtn"})",
                        R"({"cmd":"tap","target":"privacyBtn"})",
                        R"({"cmd":"tap","target":"privacyYesBtn"})",
                        R"({"cmd":"tap","target":"rateUsBtn"})",
                        R"({"cmd":"tap","target":"rateYesBtn"})",
                        // The settings show an interstitial that can be closed after 3 s.
                        R"({"cmd":"tap","target":"settingsBtn"})",
                        R"({"cmd":"event","type":"focus_lost"})",
                        R"({"cmd":"advance","frames":1})",
                        R"({"cmd":"window"})",
                        R"({"cmd":"event","type":"focus_gained"})",
                        R"({"cmd":"advance","frames":1})",
                        R"({"cmd":"window"})",
                        R"({"cmd":"events","match":"OnApplication"})",
                        R"({"cmd":"advance","seconds":3.05})",
                        R"({"cmd":"event","type":"key_down","name":"F1"})",
                        R"({"cmd":"event","type":"key_up","name":"F1"})",
                        R"({"cmd":"advance","frames":1})",
                        R"({"cmd":"overlay","select":")" + slider + R"("})",
                        R"({"cmd":"advance","frames":1})",
                        R"({"cmd":"overlay"})",
                        R"({"cmd":"event","type":"key_down","name":"F1"})",
                        R"({"cmd":"advance","frames":1})",
                        R"({"cmd":"overlay"})",
                        R"({"cmd":"tap","target":"AdCloseBtn"})",
                        R"({"cmd":"advance","frames":1})",
                        R"({"cmd":"tree"})",
                        R"({"cmd":"event","type":"mouse_down","x":260,"y":275})",
                        R"({"cmd":"event","type":"mouse_move","x":400,"y":275,"dx":140})",
                        R"({"cmd":"advance","frames":1})",
                        R"({"cmd":"pref","key":"touchsmooths"})",
                        // On past the slider's end and off its row, then let go there.
                        R"({"cmd":"event","type":"mouse_move","x":790,"y":330,"dx":390,"dy":55})",
                        R"({"cmd":"event","type":"mouse_up","x":790,"y":330})",
                        R"({"cmd":"advance","frames":1})",
                        R"({"cmd":"pref","key":"touchsmooths"})",
                        R"({"cmd":"event","type":"close"})",
                        R"({"cmd":"advance","frames":3})",
                        R"({"cmd":"scene"})",
                    }),
                    2000);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    auto a = run.Answers();
    // The close ends the session: the script's last line is never read.
    ASSERT_EQ(a.size(), 38u) << run.out;
    for (const auto& answer : a) {
        ASSERT_TRUE(answer.value("ok", false)) << answer.dump();
        if (answer.contains("delivered")) EXPECT_TRUE(answer["delivered"].get<bool>()) << answer.dump();
    }

    // The privacy page would go to the system (scripted sessions hand nothing over); the
    // store page is only shown, with its address.
    const auto& notices = a[10]["notices"];
    EXPECT_TRUE(Has(notices, "Would open https://squad.invalid/privacy-policy")) << notices;
    bool store = false;
    for (const auto& n : notices)
        store = store ||
                n.get<std::string>().rfind(
                    "Store page (not opened on the desktop): https://play.google.com/store/apps/details?id=", 0) == 0;
    EXPECT_TRUE(store) << notices;

    // Focus away and back: the pause hooks, each once.
    EXPECT_EQ(a[10]["focused"], false);
    EXPECT_EQ(a[13]["focused"], true);
    std::vector<std::string> hooks;
    for (const auto& e : a[14]["events"]) hooks.push_back(e["name"]);
    EXPECT_EQ(hooks, (std::vector<std::string>{"OnApplicationPause", "OnApplicationResume"}));

    // F1 shows the overlay: the frame's figures, the scene tree with the picked object's
    // components, the log's tail; F1 again hides it.
    const auto& overlay = a[21];
    EXPECT_TRUE(overlay["shown"].get<bool>());
    ASSERT_EQ(overlay["figures"].size(), 3u) << overlay.dump();
    EXPECT_EQ(overlay["figures"][0].get<std::string>().rfind("frame ", 0), 0u) << overlay["figures"][0];
    const std::string calls = overlay["figures"][2];
    ASSERT_EQ(calls.rfind("draw calls: world ", 0), 0u) << calls;
    EXPECT_GT(std::stoi(calls.substr(calls.rfind("UI ") + 3)), 0) << calls;
    EXPECT_GT(overlay["treeNodes"].get<int>(), 100);
    EXPECT_TRUE(Has(overlay["treeRoots"], "Canvas") && Has(overlay["treeRoots"], "SettingsPanel"))
        << overlay["treeRoots"];
    EXPECT_EQ(overlay["selected"], slider);
    EXPECT_TRUE(Has(overlay["details"], "- Slider")) << overlay["details"];
    EXPECT_FALSE(overlay["log"].empty());
    EXPECT_FALSE(a[24]["shown"].get<bool>());
    EXPECT_TRUE(a[24]["figures"].empty());

    // A drag moves the slider under the pointer and stores its value x 3; past the end it
    // stops at the end, however far the pointer goes.
    ASSERT_EQ(RectIn(a[27], slider), (std::vector<float>{250, 193, 550, 217}));
    EXPECT_EQ(a[31]["value"], 1.5) << a[31].dump();
    EXPECT_EQ(a[35]["value"], 3.0) << a[35].dump();

    // Closed: the quit hook ran and the store kept the slider.
    auto events = squadtest::RunSquad({"--data-dir", File("data"), "events", "--json"});
    ASSERT_EQ(events.exitCode, 0) << events.err;
    EXPECT_EQ(events.Answers().back()["event"], "OnApplicationQuit") << events.out;
    auto after = squadtest::Drive(squadtest::Lines({R"({"cmd":"boot","scene":"MainMenu","store":"disk"})",
                                                    R"({"cmd":"pref","key":"touchsmooths"})"}),
                                  {"--data-dir", File("data")});
    EXPECT_EQ(after.Answers().back()["value"], 3.0) << after.out;
}

}  // namespace
