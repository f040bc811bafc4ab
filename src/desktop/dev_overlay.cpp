/*
 * Keeps the timings of recent frames and paints them with ImGui beside the scene tree and the end
 * of the log. Record fills a ring of frames, BuildModel condenses it into text, and Draw adds the
 * tree, details and log to that same model as it paints them. The model therefore holds only
 * sections that are open, and is emptied while the window is hidden or collapsed.
 */
#include "desktop/dev_overlay.h"

#include <imgui.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "platform/core/log.h"
#include "platform/ui/ui_query.h"

namespace squad::desktop {

namespace {

constexpr std::size_t kLogLines = 14;

// The buffer holds 255 characters and a terminator; longer text is cut off. Arguments go straight
// to snprintf, so they must match the format, and strings must be passed as C strings.
template <class... A>
std::string Format(const char* format, A... args) {
    char buf[256];
    std::snprintf(buf, sizeof buf, format, args...);
    return buf;
}

// The tree from its pre-order list: nodes[i] and everything after it that is deeper.
std::size_t DrawNodes(const std::vector<engine::ui::NodeInfo>& nodes, std::size_t i, std::string& selected) {
    // Draws the siblings at this depth and returns the index after them and their descendants.
    // With depths 0,1,2,1,0 the call at index 1 draws 1 to 3 and returns 4, where the outer call
    // carries on.
    const int depth = nodes[i].depth;
    while (i < nodes.size() && nodes[i].depth == depth) {
        const auto& n = nodes[i];
        bool hasChildren = i + 1 < nodes.size() && nodes[i + 1].depth > depth;
        ImGuiTreeNodeFlags flags = ImGuiTreeNodeFlags_OpenOnArrow | ImGuiTreeNodeFlags_SpanAvailWidth;
        // A leaf pushes nothing onto ImGui's tree stack, which is why TreePop is called only for
        // open nodes with children.
        if (!hasChildren) flags |= ImGuiTreeNodeFlags_Leaf | ImGuiTreeNodeFlags_NoTreePushOnOpen;
        if (n.path == selected) flags |= ImGuiTreeNodeFlags_Selected;
        if (!n.activeInHierarchy) ImGui::PushStyleColor(ImGuiCol_Text, IM_COL32(140, 140, 140, 255));
        // The path serves as the ImGui id and the name is only the label, so objects of the same
        // name under different parents open separately.
        bool open = ImGui::TreeNodeEx(n.path.c_str(), flags, "%s", n.name.c_str());
        if (!n.activeInHierarchy) ImGui::PopStyleColor();
        // Asks about the item drawn last, so it has to follow the row before anything else is
        // drawn.
        if (ImGui::IsItemClicked()) selected = n.path;
        ++i;
        if (hasChildren) {
            // A closed branch draws nothing, yet its descendants must still be stepped over to
            // reach the next sibling.
            if (open) {
                i = DrawNodes(nodes, i, selected);
                ImGui::TreePop();
            } else {
                while (i < nodes.size() && nodes[i].depth > depth) ++i;
            }
        }
    }
    return i;
}

}  // namespace

// Once 120 frames are stored, the oldest is overwritten; count_ stays at 120 while next_ wraps to
// 0.
void DevOverlay::Record(const FrameFigures& f) {
    recent_[static_cast<std::size_t>(next_)] = f;
    next_ = (next_ + 1) % kFrames;
    count_ = std::min(count_ + 1, kFrames);
}

void DevOverlay::BuildModel() {
    OverlayModel m;
    if (count_ > 0) {
        std::vector<double> ms;
        double sim = 0, total = 0;
        // Slots fill from 0, so the first count_ are valid. They may be out of time order, which
        // matters to neither the sums nor the sort.
        for (int k = 0; k < count_; ++k) {
            ms.push_back(recent_[static_cast<std::size_t>(k)].frameSeconds * 1000);
            sim += recent_[static_cast<std::size_t>(k)].simulationSeconds;
            total += recent_[static_cast<std::size_t>(k)].frameSeconds;
        }
        std::sort(ms.begin(), ms.end());
        // The newest frame sits just before next_: with next_ at 0 this is (0 + 119) % 120 = 119.
        const FrameFigures& last = recent_[static_cast<std::size_t>((next_ + kFrames - 1) % kFrames)];
        m.figures.push_back(Format("frame %.2f ms (median %.2f, worst %.2f of %d)", last.frameSeconds * 1000,
                                   ms[ms.size() / 2], ms.back(), count_));
        // Divides the sums rather than averaging each frame's share, so long frames weigh more: 4
        // ms of simulation in 16 ms gives 25%.
        m.figures.push_back(Format("simulation %.0f%% of the frame", total > 0 ? 100 * sim / total : 0.0));
        m.figures.push_back(Format("draw calls: world %d (%d shapes), UI %d", last.worldDrawCalls,
                                   last.worldInstances, last.uiDrawCalls));
    }
    // Copied before the tree is drawn, so a row clicked in this frame shows its details from the
    // next one.
    m.selected = selected_;
    drawn_ = std::move(m);
}

void DevOverlay::Draw() {
    if (!shown_) {
        drawn_ = {};
        return;
    }
    BuildModel();
    ImGui::SetNextWindowPos({10, 10}, ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize({380, 520}, ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowBgAlpha(0.85f);
    // ImGui wants End even when Begin returns false. The window's close button clears shown_
    // through the pointer.
    if (!ImGui::Begin("Developer (F1)", &shown_)) {
        drawn_ = {};  // collapsed: nothing of it shows
        ImGui::End();
        return;
    }
    for (const std::string& line : drawn_.figures) ImGui::TextUnformatted(line.c_str());
    if (ImGui::CollapsingHeader("Scene", ImGuiTreeNodeFlags_DefaultOpen)) {
        auto nodes = engine::ui::DescribeTree(true);
        drawn_.treeNodes = static_cast<int>(nodes.size());
        for (const auto& n : nodes)
            if (n.depth == 0) drawn_.treeRoots.push_back(n.name);
        ImGui::BeginChild("tree", {0, 200}, true);
        // DrawNodes returns the next index to draw, so the loop has no step of its own.
        for (std::size_t i = 0; i < nodes.size();) i = DrawNodes(nodes, i, selected_);
        ImGui::EndChild();
        for (const auto& n : nodes) {
            if (n.path != drawn_.selected) continue;
            drawn_.details.push_back(n.path);
            drawn_.details.push_back(Format("position %.2f %.2f %.2f, %s", n.position.x, n.position.y, n.position.z,
                                            n.activeInHierarchy ? "active" : "inactive"));
            for (const auto& c : n.components)
                drawn_.details.push_back("- " + c.type + (c.enabled && !*c.enabled ? " (disabled)" : ""));
            if (n.text) drawn_.details.push_back("text: " + *n.text);
        }
        for (const std::string& line : drawn_.details) ImGui::TextWrapped("%s", line.c_str());
    }
    if (ImGui::CollapsingHeader("Log", ImGuiTreeNodeFlags_DefaultOpen)) {
        const auto& log = engine::Log::Captured();
        // With 20 lines it starts at 6 and shows 14. Comparing first keeps the unsigned
        // subtraction from wrapping when the log is shorter.
        for (std::size_t i = log.size() > kLogLines ? log.size() - kLogLines : 0; i < log.size(); ++i)
            drawn_.log.push_back("[" + std::to_string(log[i].frame) + "] " + engine::ToString(log[i].level) + ": " +
                                 log[i].text);
        for (const std::string& line : drawn_.log) ImGui::TextWrapped("%s", line.c_str());
    }
    ImGui::End();
}

}  // namespace squad::desktop
