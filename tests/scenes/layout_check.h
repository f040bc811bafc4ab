// What a screen draws stands apart: its buttons, captions and bare pictures lie inside the
// screen and none over another, a widget's own children aside (a button's caption and marks).
#pragma once

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine.h"
#include "platform/ui/ui_query.h"
#include "platform/ui/widgets.h"

namespace layout_check {

// Every fault among the drawn widgets whose paths start with one of `screens` (and with none
// of `skipped`): off the 800 x 480 screen, or lying over another.
inline std::vector<std::string> Faults(const std::vector<std::string>& screens,
                                       const std::vector<std::string>& skipped = {}) {
    using engine::ui::ScreenRect;
    auto starts = [](const std::string& path, const std::vector<std::string>& prefixes) {
        for (const auto& p : prefixes)
            if (path.rfind(p, 0) == 0) return true;
        return false;
    };
    struct Shown {
        std::string path;
        ScreenRect rect;
    };
    std::vector<Shown> shown;
    std::vector<std::string> buttons;
    for (const engine::ui::DrawnWidget& d : engine::ui::DrawOrder()) {
        const engine::GameObject& g = *d.object;
        const std::string path = g.transform()->Path();
        if (!starts(path, screens) || starts(path, skipped)) continue;
        const auto* text = g.GetComponent<engine::Text>();
        const bool leafPicture = g.GetComponent<engine::Image>() && g.transform()->childCount() == 0;
        if (g.GetComponent<engine::Button>())
            buttons.push_back(path);
        else if (!(text && !text->text.empty()) && !leafPicture)
            continue;
        shown.push_back({path, d.rect});
    }
    std::vector<std::string> faults;
    if (shown.empty()) faults.push_back("nothing drawn");
    // A widget and its children, or two parts of one button (its caption and its marks).
    auto parentOf = [](const std::string& p) { return p.substr(0, p.rfind('/')); };
    auto related = [&](const std::string& p, const std::string& q) {
        if (q.rfind(p + "/", 0) == 0 || p.rfind(q + "/", 0) == 0) return true;
        const std::string parent = parentOf(p);
        return parent == parentOf(q) && std::find(buttons.begin(), buttons.end(), parent) != buttons.end();
    };
    for (std::size_t i = 0; i < shown.size(); ++i) {
        const ScreenRect& a = shown[i].rect;
        if (a.xMin < 0 || a.yMin < 0 || a.xMax > 800 || a.yMax > 480)
            faults.push_back(shown[i].path + " runs off the screen");
        for (std::size_t j = i + 1; j < shown.size(); ++j) {
            if (related(shown[i].path, shown[j].path)) continue;
            const ScreenRect& b = shown[j].rect;
            const float w = std::min(a.xMax, b.xMax) - std::max(a.xMin, b.xMin);
            const float h = std::min(a.yMax, b.yMax) - std::max(a.yMin, b.yMin);
            if (w > 0.5f && h > 0.5f) faults.push_back(shown[i].path + " and " + shown[j].path + " overlap");
        }
    }
    return faults;
}

}  // namespace layout_check
