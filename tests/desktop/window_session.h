// Runs `squad play` in a window (under the X server the suite is started in, see
// src/desktop/CMakeLists.txt) with a drive script, and reads back its screenshots.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/run_squad.h"
#include "platform/image/picture.h"

namespace squadtest {

struct Rgb {
    int r = 0, g = 0, b = 0;
    bool Near(Rgb o, int tolerance = 12) const {
        return std::abs(r - o.r) <= tolerance && std::abs(g - o.g) <= tolerance && std::abs(b - o.b) <= tolerance;
    }
    int Distance(Rgb o) const { return std::abs(r - o.r) + std::abs(g - o.g) + std::abs(b - o.b); }
};
inline std::ostream& operator<<(std::ostream& os, Rgb c) { return os << "rgb(" << c.r << "," << c.g << "," << c.b << ")"; }

struct Shot {
    std::shared_ptr<const engine::Texture2D> pixels;
    std::string error;
    bool ok() const { return pixels != nullptr; }
    Rgb At(int x, int y) const {
        const auto& p = *pixels;
        std::size_t i = (static_cast<std::size_t>(y) * p.width + x) * 4;
        return {p.rgba[i], p.rgba[i + 1], p.rgba[i + 2]};
    }
};

inline Shot ReadShot(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto decoded = engine::DecodePicture(bytes);
    return {decoded.texture, decoded.error.empty() ? std::string() : file.string() + ": " + decoded.error};
}

class WindowSession : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display (ctest starts this suite under xvfb-run)";
        dir_ = std::filesystem::temp_directory_path() /
               ("squad-window-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override {
        if (!HasFailure() && !dir_.empty()) std::filesystem::remove_all(dir_);
    }
    std::string File(const std::string& name) const { return (dir_ / name).string(); }

    // An 800 x 480 window (one pixel per UI unit), the fixed clock, `frames` at most.
    SquadRun Play(const std::string& script, long frames, std::vector<std::string> extra = {}) {
        std::ofstream(dir_ / "script.txt") << script;
        std::vector<std::string> args = {"--data-dir", File("data"),       "play",    "--window", "800x480",
                                         "--clock",    "fixed",           "--vsync", "off",      "--open-urls", "off", "--frames",
                                         std::to_string(frames), "--drive", File("script.txt")};
        args.insert(args.end(), extra.begin(), extra.end());
        return RunSquad(args);
    }

    std::filesystem::path dir_;
};

}  // namespace squadtest

namespace squadtest {

// The screen rect (UI units: x right, y up) of the node at `path` in a `tree` answer.
inline std::vector<float> RectIn(const nlohmann::json& treeAnswer, const std::string& path) {
    for (const auto& n : treeAnswer.value("nodes", nlohmann::json::array()))
        if (n.value("path", "") == path && n.contains("rect")) return n["rect"].get<std::vector<float>>();
    return {};
}

}  // namespace squadtest
