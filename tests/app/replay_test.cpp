// Replays without a window: a session recorded on an uneven clock with input from outside any
// command (as the window gives them) plays back on drive's own clock to the same state digest;
// every way a front end presses a widget is written once and pressed again on replay; a replay
// that no longer matches the game says so.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "app/drive.h"
#include "platform/core/time.h"
#include "platform/kits/touch/touch_input.h"
#include "platform/prefs/prefs_store.h"
#include "platform/ui/ui_query.h"
#include "scenes/scene_widgets.h"

using engine::Json;

namespace {

// A wall clock as a window sees it: no two frames alike.
class UnevenClock final : public engine::Clock {
public:
    double NextFrameSeconds() override { return 1.0 / 60.0 + 0.004 * std::sin(++n_ * 1.7); }
    bool simulated() const override { return false; }

private:
    int n_ = 0;
};

struct Session {
    std::string out, err;
    int status = 0;
    std::vector<Json> Answers() const {
        std::vector<Json> list;
        std::istringstream in(out);
        for (std::string line; std::getline(in, line);) list.push_back(Json::parse(line));
        return list;
    }
};

Session Drive(const std::string& script, squad::DriveOptions options, std::ostream* record = nullptr) {
    std::istringstream in(script);
    std::ostringstream out, err;
    Session s;
    s.status = squad::RunDrive(in, out, options, &err, {.record = record});
    s.out = out.str();
    s.err = err.str();
    return s;
}

std::string DigestOf(const Session& s) {
    const std::string mark = "state digest ";
    auto at = s.err.rfind(mark);
    return at == std::string::npos ? std::string() : s.err.substr(at + mark.size(), 16);
}

const char* kMission = R"(boot scene=GamePlay_1 seed=11 prefs={"Cash":250}
advance seconds=1.5
enemies
damage id=1 amount=35
hold button=Fire
advance frames=20
release button=Fire
setpref key=Cash value=900
advance seconds=1
)";

TEST(Replay, AnUnevenWindowSessionWithOutsideInputReplaysToTheSameDigest) {
    squad::DriveOptions window;
    window.clock = [] { return std::make_unique<UnevenClock>(); };
    // The window's own input: the look pad turns and the jump button is held for a while,
    // between commands, the way mouse and keys arrive.
    int frames = 0;
    window.stepFrame = [&frames](engine::Runtime& rt) {
        ++frames;
        engine::touch::TouchInput::SetAxis("Mouse X", frames % 40 < 20 ? 0.75f : -0.25f);
        if (frames == 30) engine::touch::TouchInput::Press("Jump");
        if (frames == 45) engine::touch::TouchInput::Release("Jump");
        rt.Step();
    };
    std::stringstream replay;
    Session recorded = Drive(kMission, window, &replay);
    ASSERT_EQ(recorded.status, 0) << recorded.err;
    for (const Json& a : recorded.Answers()) ASSERT_TRUE(a["ok"].get<bool>()) << a.dump();
    const std::string digest = DigestOf(recorded);
    ASSERT_EQ(digest.size(), 16u) << recorded.err;

    const std::string text = replay.str();
    EXPECT_NE(text.find(R"("cmd":"frame","at":1,"dt":0.0)"), std::string::npos) << text;
    EXPECT_NE(text.find(R"("buttons":["Jump"])"), std::string::npos) << text;
    EXPECT_NE(text.find(R"({"cmd":"digest","expect":")" + digest), std::string::npos) << text;

    Session played = Drive(text, {});
    ASSERT_EQ(played.status, 0) << played.err;
    EXPECT_EQ(DigestOf(played), digest) << played.err;
    EXPECT_TRUE(played.Answers().back().value("matches", false)) << played.out;

    // The same commands on drive's even clock end elsewhere: the steps matter.
    Session even = Drive(std::string(kMission) + "digest\n", {});
    EXPECT_NE(even.Answers().back()["digest"], digest);
}

// One screen with a widget of each kind; each stores what it was set to.
std::vector<engine::SceneEntry> WidgetScreen() {
    return {{"Widgets", [] {
                 const SceneWidgets widgets;
                 engine::Transform* c = SceneWidgets::AddCanvas("Canvas")->transform();
                 engine::GameObject* slider = widgets.Widget("Volume", c, {0, 100}, {300, 24});
                 slider->AddComponent<engine::Image>();
                 auto* volume = slider->AddComponent<engine::Slider>();
                 volume->onValueChanged.AddListener([](float v) { engine::PlayerPrefs::SetFloat("volume", v); });
                 engine::GameObject* toggle = widgets.Widget("Subtitles", c, {0, 0}, {60, 30});
                 toggle->AddComponent<engine::Image>();
                 auto* subtitles = toggle->AddComponent<engine::Toggle>();
                 subtitles->onValueChanged.AddListener([](bool on) { engine::PlayerPrefs::SetInt("subtitles", on); });
                 widgets.AddButton("Count", c, {0, -100}, "Count")->onClick.AddListener([] {
                     engine::PlayerPrefs::SetInt("count", engine::PlayerPrefs::GetInt("count") + 1);
                 });
             }}};
}

std::size_t Count(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

// A front end presses through every door of the shared press: a slider dragged to a value (and
// to NaN, written as the minimum it lands on), a toggle flipped, a click on the slider's right quarter and a button pressed by name. Each is
// written once, as what the replay asks for again, and the replay ends in the same state.
TEST(Replay, EveryOutsidePressOfAWidgetIsWrittenOnceAndPressedAgain) {
    squad::DriveOptions window;
    window.buildList = WidgetScreen();
    window.stepFrame = [](engine::Runtime& rt) {
        auto* volume = engine::ui::Find("Canvas/Volume")->GetComponent<engine::Slider>();
        switch (engine::Time::frameCount()) {
            case 5: engine::ui::Drag(*volume, 0.25f); break;
            case 7: engine::ui::Drag(*volume, std::nanf("")); break;  // the slider's minimum
            case 10: engine::ui::Press(*engine::ui::Find("Canvas/Subtitles")->GetComponent<engine::Toggle>()); break;
            case 15: {
                const engine::ui::ScreenRect r = *engine::ui::RectOnScreen(*volume->gameObject());
                engine::ui::PressAt({r.xMin + 0.75f * r.width(), r.Center().y});
                break;
            }
            case 20: engine::ui::Press("Count"); break;
        }
        rt.Step();
    };
    std::stringstream replay;
    Session recorded = Drive("boot scene=Widgets\nadvance frames=30\n", window, &replay);
    ASSERT_EQ(recorded.status, 0) << recorded.err;
    const std::string text = replay.str();
    for (const char* line : {R"({"cmd":"slider","target":"Canvas/Volume","value":0.25})",
                             R"({"cmd":"slider","target":"Canvas/Volume","value":0.0})",
                             R"({"cmd":"toggle","target":"Canvas/Subtitles"})", R"({"cmd":"pressat",)",
                             R"({"cmd":"tap","target":"Canvas/Count"})"})
        EXPECT_EQ(Count(text, line), 1u) << line << " in\n" << text;
    EXPECT_EQ(Count(text, R"("cmd":"slider")"), 2u) << "a click on the slider is its pressat alone\n" << text;

    squad::DriveOptions plain;
    plain.buildList = WidgetScreen();
    Session played = Drive(text + "pref key=volume type=float\npref key=subtitles\npref key=count\n", plain);
    ASSERT_EQ(played.status, 0) << played.err;
    EXPECT_EQ(DigestOf(played), DigestOf(recorded)) << played.out;
    auto a = played.Answers();
    ASSERT_GE(a.size(), 3u);
    EXPECT_EQ(a[a.size() - 3]["value"], 0.75) << "the click after the drag";
    EXPECT_EQ(a[a.size() - 2]["value"], 0) << "the toggle starts on";
    EXPECT_EQ(a[a.size() - 1]["value"], 1);
}

TEST(Replay, AChangedOrOutOfStepReplayIsReported) {
    std::stringstream replay;
    Session recorded = Drive(kMission, {}, &replay);
    ASSERT_EQ(recorded.status, 0) << recorded.err;
    std::string text = replay.str();

    std::string changed = text;
    auto at = changed.find(R"("amount":35)");
    ASSERT_NE(at, std::string::npos);
    changed.replace(at, 11, R"("amount":36)");
    Json last = Drive(changed, {}).Answers().back();
    EXPECT_FALSE(last["ok"].get<bool>());
    EXPECT_NE(last["error"].get<std::string>().find("the state differs from the recording"), std::string::npos);

    // A recording that ends with quit keeps the state from before the quit hooks.
    std::stringstream quitting;
    Session quit = Drive(std::string(kMission) + "quit\n", {}, &quitting);
    EXPECT_EQ(DigestOf(quit), DigestOf(recorded)) << quit.err;
    EXPECT_NE(quitting.str().find("\"expect\":\"" + DigestOf(recorded)), std::string::npos);

    Json step = Drive("boot scene=GamePlay_1\nframe at=5 dt=0.02\n", {}).Answers().back();
    EXPECT_FALSE(step["ok"].get<bool>());
    EXPECT_NE(step["error"].get<std::string>().find("out of step"), std::string::npos) << step.dump();
}

}  // namespace
