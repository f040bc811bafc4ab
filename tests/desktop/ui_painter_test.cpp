// The painter's layout maths, without a window: how a caption is fitted to its rect.
#include <gtest/gtest.h>

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <sstream>

#include "desktop/ui_painter.h"

namespace {

using squad::desktop::FitText;
using squad::desktop::TextFit;

// The window's font (ImGui's own), built without a display.
class FontFixture : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        ImGui::CreateContext();
        ImGui::GetIO().Fonts->AddFontDefault();
        ImGui::GetIO().Fonts->Build();
    }
    static void TearDownTestSuite() { ImGui::DestroyContext(); }
    static ImFont& Font() { return *ImGui::GetIO().Fonts->Fonts[0]; }

    static float WidestWord(const std::string& text, float size) {
        std::istringstream words(text);
        float widest = 0;
        for (std::string w; words >> w;) widest = std::max(widest, Font().CalcTextSizeA(size, FLT_MAX, 0, w.c_str()).x);
        return widest;
    }
};

TEST_F(FontFixture, CaptionsStandWithinTheirRectsWithoutBreakingAWord) {
    struct Case {
        const char* text;
        float wanted, width, height;
    };
    const Case cases[] = {
        {"Settings", 20, 46, 20},  // the top bar's small button
        {"Watch video: one more level", 24, 160, 40},
        {"A sun-baked outpost on the edge of the dunes. Clear the compound and hold the flag.", 20, 160, 40},
        {"Industrial Plant", 24, 124, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TextFit fit = FitText(Font(), c.text, c.wanted, c.width, c.height);
        EXPECT_LT(fit.size, c.wanted) << "too big at the wanted size: drawn smaller";
        EXPECT_LE(fit.width, c.width + 0.5f);
        EXPECT_LE(fit.height, c.height + 0.5f);
        EXPECT_LE(WidestWord(c.text, fit.size), c.width + 0.5f) << "a word broke across two lines";
        // The lines are the text as ImGui wraps it at the fitted size.
        ImVec2 drawn = Font().CalcTextSizeA(fit.size, FLT_MAX, fit.wrap, c.text);
        EXPECT_FLOAT_EQ(drawn.y, fit.height);
    }
}

TEST_F(FontFixture, ACaptionThatFitsKeepsItsSizeAndAHopelessOneStopsAtTheSmallest) {
    TextFit play = FitText(Font(), "Play", 20, 160, 40);
    EXPECT_FLOAT_EQ(play.size, 20);
    EXPECT_LE(play.width, 160);

    TextFit tiny = FitText(Font(), "A caption far too long for a rect of a few pixels", 20, 8, 4);
    EXPECT_FLOAT_EQ(tiny.size, 6);  // the smallest readable size, never zero or less
    EXPECT_GT(tiny.height, 0);

    TextFit none = FitText(Font(), "Fits", 20, 0, 0);  // an empty rect: no division by its width
    EXPECT_FLOAT_EQ(none.size, 6);
}

}  // namespace

namespace {

// Relative luminance of a colour (sRGB, 0..1).
float Luminance(engine::Color c) {
    auto lin = [](float v) { return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); };
    return 0.2126f * lin(c.r) + 0.7152f * lin(c.g) + 0.0722f * lin(c.b);
}

// A picture without art is a tile in a colour from its name; button captions are white on it,
// so every tile colour, whatever its hue, keeps a white caption readable (contrast 3 : 1).
TEST(SpriteTiles, EveryTileColourKeepsAWhiteCaptionReadable) {
    std::vector<std::string> names = {"bar_red", "bar_green", "blue", "yellow_flag", "orange"};
    for (int i = 0; i < 400; ++i) names.push_back("tile_" + std::to_string(i));
    for (const std::string& name : names) {
        engine::Color c = squad::desktop::SpriteTileColor(name);
        EXPECT_EQ(c.g, squad::desktop::SpriteTileColor(name).g) << "the same every time";
        const float contrast = (1.0f + 0.05f) / (Luminance(c) + 0.05f);
        EXPECT_GE(contrast, 3.0f) << name << ": " << c.r << "," << c.g << "," << c.b;
    }
}

// A name that says its colour is drawn in it; a colour word inside another word is not one.
TEST(SpriteTiles, ANameThatSaysItsColourIsDrawnInIt) {
    using squad::desktop::SpriteTileColor;
    engine::Color red = SpriteTileColor("bar_red"), green = SpriteTileColor("bar_green");
    engine::Color blue = SpriteTileColor("blue");
    EXPECT_TRUE(red.r > red.g && red.r > red.b) << red.r << "," << red.g << "," << red.b;
    EXPECT_TRUE(green.g > green.r && green.g > green.b) << green.r << "," << green.g << "," << green.b;
    EXPECT_TRUE(blue.b > blue.r && blue.b > blue.g) << blue.r << "," << blue.g << "," << blue.b;
    engine::Color shredded = SpriteTileColor("shredded"), other = SpriteTileColor("shredder");
    EXPECT_FALSE(shredded.r == other.r && shredded.g == other.g && shredded.b == other.b)
        << "\"red\" inside a word is no colour: the names keep their own tiles";
}

}  // namespace
