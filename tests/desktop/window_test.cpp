// The window as a person sees it: what is drawn where, by the pixels of its screenshots.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "window_session.h"

namespace {

using squadtest::ReadShot;
using squadtest::RectIn;
using squadtest::Rgb;
using squadtest::Shot;

class Window : public squadtest::WindowSession {};

// In an 800 x 480 window one UI unit is one pixel; the window's y runs down.
struct Edge {
    int inLeft, inRight, outside, y;
};
Edge EdgesOf(const std::vector<float>& r) {
    return {static_cast<int>(r[0]) + 4, static_cast<int>(r[2]) - 4, static_cast<int>(r[0]) - 4,
            480 - static_cast<int>((r[1] + r[3]) / 2)};
}

TEST_F(Window, MenuButtonsAreDrawnAtTheirRectsAndAClickOnPlayOpensTheModePanel) {
    const std::string start = "Canvas/MainMenuPanel/StartBtn";
    const std::string story = "Canvas/LevelSelectionPanel/ModePanel/StoryModeBtn";
    auto run = Play(squadtest::Lines({
                        R"({"cmd":"boot","scene":"MainMenu","seed":3})",
                        R"({"cmd":"advance","frames":2})",
                        R"({"cmd":"tap","target":"Canvas/PrivacyNotice/PrivacyNoticeOkBtn"})",
                        R"({"cmd":"advance","frames":2})",
                        R"({"cmd":"tree"})",
                        R"({"cmd":"screenshot","file":")" + File("menu.png") + R"("})",
                        R"({"cmd":"click","target":")" + start + R"("})",
                        R"({"cmd":"advance","frames":2})",
                        R"({"cmd":"tree"})",
                        R"({"cmd":"screenshot","file":")" + File("modes.png") + R"("})",
                        R"({"cmd":"tap","target":")" + story + R"("})",
                        R"({"cmd":"advance","frames":2})",
                        R"({"cmd":"tree"})",
                        R"({"cmd":"screenshot","file":")" + File("levels.png") + R"("})",
                        R"({"cmd":"tap","target":"Canvas/LevelSelectionPanel/LevelSelectionBackBtn"})",
                        R"({"cmd":"tap","target":"Canvas/MainMenuPanel/GunShopBtn"})",
                        R"({"cmd":"advance","frames":2})",
                        R"({"cmd":"tree"})",
                        R"({"cmd":"screenshot","file":")" + File("shop.png") + R"("})",
                        R"({"cmd":"tap","target":"Canvas/ItemSelectionPanel/NextItemBtn"})",
                        R"({"cmd":"advance","frames":2})",
                        R"({"cmd":"screenshot","file":")" + File("shop-next.png") + R"("})",
                        R"({"cmd":"tap","target":"Canvas/ItemSelectionPanel/ItemSelectionBackBtn"})",
                        R"({"cmd":"tap","target":"Canvas/MainMenuPanel/TeamBtn"})",
                        R"({"cmd":"advance","frames":2})",
                        R"({"cmd":"tree"})",
                        R"({"cmd":"screenshot","file":")" + File("team.png") + R"("})",
                        R"({"cmd":"tap","target":"Canvas/teamSelectionPanel/TeamBackBtn"})",
                        R"({"cmd":"tap","target":"Canvas/MainMenuPanel/exitBtn"})",
                        R"({"cmd":"advance","frames":2})",
                        R"({"cmd":"tree"})",
                        R"({"cmd":"screenshot","file":")" + File("question.png") + R"("})",
                    }),
                    26);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    auto answers = run.Answers();
    ASSERT_EQ(answers.size(), 32u) << run.out;
    for (const auto& a : answers) ASSERT_TRUE(a.value("ok", false)) << a.dump();
    EXPECT_EQ(answers[6]["under"], start) << "the click went where the button is drawn";

    auto startRect = RectIn(answers[4], start);
    auto storyRect = RectIn(answers[8], story);
    ASSERT_EQ(startRect.size(), 4u) << "Play is drawn on the menu";
    ASSERT_EQ(storyRect.size(), 4u) << "the mode panel is open after the click";
    EXPECT_TRUE(RectIn(answers[4], story).empty()) << "the mode panel is closed before it";

    Shot menu = ReadShot(File("menu.png")), modes = ReadShot(File("modes.png"));
    ASSERT_TRUE(menu.ok()) << menu.error;
    ASSERT_TRUE(modes.ok()) << modes.error;
    ASSERT_EQ(menu.pixels->width, 800);
    ASSERT_EQ(menu.pixels->height, 480);

    // A button's face fills its rect and ends at its edge.
    Edge e = EdgesOf(startRect);
    EXPECT_EQ(menu.At(e.inLeft, e.y).Distance(menu.At(e.inRight, e.y)), 0);
    EXPECT_GT(menu.At(e.inLeft, e.y).Distance(menu.At(e.outside, e.y)), 40)
        << menu.At(e.inLeft, e.y) << " inside, " << menu.At(e.outside, e.y) << " outside";

    // The story button appears at its rect once the panel is open, where nothing was before.
    Edge s = EdgesOf(storyRect);
    EXPECT_EQ(modes.At(s.inLeft, s.y).Distance(modes.At(s.inRight, s.y)), 0);
    EXPECT_GT(modes.At(s.inLeft, s.y).Distance(modes.At(s.outside, s.y)), 40);
    EXPECT_GT(modes.At(s.inLeft, s.y).Distance(menu.At(s.inLeft, s.y)), 40)
        << "the mode panel's button was drawn before it opened";

    // A locked level's lock lies over the whole button, as art that leaves the button showing:
    // its caption ("1-2") still reads through it, light on the dark face.
    auto lockedRect = RectIn(answers[12], "Canvas/LevelSelectionPanel/Levels/Level_2");
    ASSERT_EQ(lockedRect.size(), 4u);
    Shot levels = ReadShot(File("levels.png"));
    ASSERT_TRUE(levels.ok()) << levels.error;
    // Its face is what lies at the left end (the caption is centred); the caption is the
    // pixels much lighter than that.
    const int top = 480 - static_cast<int>(lockedRect[3]) + 14, bottom = 480 - static_cast<int>(lockedRect[1]) - 4;
    const Rgb face = levels.At(static_cast<int>(lockedRect[0]) + 8, (top + bottom) / 2);
    int caption = 0;
    for (int x = static_cast<int>(lockedRect[0]) + 6; x < static_cast<int>(lockedRect[2]) - 6; ++x)
        for (int y = top; y < bottom; ++y)
            if (Rgb p = levels.At(x, y); p.r + p.g + p.b > face.r + face.g + face.b + 200) ++caption;
    EXPECT_GT(caption, 10) << "the locked level's caption is hidden under its lock (face " << face << ")";

    // The shop's turning weapon is drawn in its view: the view is a light stage of its own, and
    // on it the dark shape of the weapon on show. The next weapon (a rifle after the first
    // entry's pistol) has a shape of its own.
    auto viewRect = RectIn(answers[17], "Canvas/ItemSelectionPanel/itemViewCamera");
    ASSERT_EQ(viewRect.size(), 4u) << "the shop's view is up";
    struct InView {
        Rgb stage;
        int shape = 0;  // pixels much darker than the stage
    };
    auto inView = [&](const std::vector<float>& rect, const Shot& shot, auto isShape) {
        const int left = static_cast<int>(rect[0]), right = static_cast<int>(rect[2]);
        const int top = 480 - static_cast<int>(rect[3]), bottom = 480 - static_cast<int>(rect[1]);
        InView v{shot.At(left + 2, top + 2)};
        for (int y = top + 1; y < bottom - 1; ++y)
            for (int x = left + 1; x < right - 1; ++x)
                if (isShape(shot.At(x, y), v.stage)) ++v.shape;
        return v;
    };
    auto darker = [](Rgb p, Rgb stage) { return p.r + p.g + p.b + 240 < stage.r + stage.g + stage.b; };
    Shot shop = ReadShot(File("shop.png")), next = ReadShot(File("shop-next.png"));
    ASSERT_TRUE(shop.ok()) << shop.error;
    ASSERT_TRUE(next.ok()) << next.error;
    const InView first = inView(viewRect, shop, darker), second = inView(viewRect, next, darker);
    EXPECT_GT(first.stage.r + first.stage.g + first.stage.b, 450) << "no stage in the view: " << first.stage;
    EXPECT_GT(first.shape, 400) << "no weapon drawn in the shop's view";
    EXPECT_GT(second.shape, 400) << "no weapon drawn after browsing";
    EXPECT_GT(std::abs(first.shape - second.shape), std::max(first.shape, second.shape) / 6)
        << "browsing drew the same shape: " << first.shape << " and " << second.shape << " pixels";

    // The team screen's mate stands in its view, in the player's side's blue.
    auto teamRect = RectIn(answers[25], "Canvas/teamSelectionPanel/teamView");
    ASSERT_EQ(teamRect.size(), 4u) << "the team's view is up";
    Shot team = ReadShot(File("team.png"));
    ASSERT_TRUE(team.ok()) << team.error;
    const InView mate = inView(teamRect, team, [](Rgb p, Rgb) { return p.b > p.r + 60; });
    EXPECT_GT(mate.shape, 400) << "no team mate drawn in the team's view";

    // The exit question is a dialog over the menu: its face stands apart from the menu's
    // backdrop just outside it (both are backdrops without art).
    auto questionRect = RectIn(answers[30], "Canvas/ExitPanel");
    ASSERT_EQ(questionRect.size(), 4u);
    Shot question = ReadShot(File("question.png"));
    ASSERT_TRUE(question.ok()) << question.error;
    const int faceX = static_cast<int>(questionRect[0]) + 6, faceY = 480 - static_cast<int>(questionRect[1]) - 6;
    const int menuX = static_cast<int>(questionRect[0]) - 6;
    EXPECT_GT(question.At(faceX, faceY).Distance(question.At(menuX, faceY)), 30)
        << question.At(faceX, faceY) << " on the question, " << question.At(menuX, faceY) << " on the menu";
}

}  // namespace
