#include "desktop/dev_overlay.h"

#include <imgui.h>

#include <algorithm>
#include <vector>

#include "platform/core/log.h"
#include "platform/ui/ui_query.h"

namespace squad::desktop {

namespace {

constexpr std::size_t kLogLines = 14;

// The tree from its pre-order list: nodes[i] and everything after it that is deeper.
std::size_t DrawNodes(const std::vector<engine::ui::NodeInfo>& nodes, std::size_t i, std::string& selected) {
    const int depth = nodes[i].depth;
    while (i < nodes.size() && nodes[i].depth == depth) {
        const auto& n = nodes[i];
        bool hasChildren = i + 1 < nodes.size() && nodes[i + 1].depth > depth;
        ImGuiTreeNodeFlags flags = ImGuiTreeNodeFlags_OpenOnArrow | ImGuiTreeNodeFlags_SpanAvailWidth;
        if (!hasChildren) flags |= ImGuiTreeNodeFlags_Leaf | ImGuiTreeNodeFlags_NoTreePushOnOpen;
        if (n.path == selected) flags |= ImGuiTreeNodeFlags_Selected;
        if (!n.activeInHierarchy) ImGui::PushStyleColor(ImGuiCol_Text, IM_COL32(140, 140, 140, 255));
        bool open = ImGui::TreeNodeEx(n.path.c_str(), flags, "%s", n.name.c_str());
        if (!n.activeInHierarchy) ImGui::PopStyleColor();
        if (ImGui::IsItemClicked()) selected = n.path;
        ++i;
        if (hasChildren) {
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

void DevOverlay::Record(const FrameFigures& f) {
    recent_[static_cast<std::size_t>(next_)] = f;
    next_ = (next_ + 1) % kFrames;
    count_ = std::min(count_ + 1, kFrames);
}

void DevOverlay::Draw() {
    if (!shown_) return;
    ImGui::SetNextWindowPos({10, 10}, ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize({380, 520}, ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowBgAlpha(0.85f);
    if (!ImGui::Begin("Developer (F1)", &shown_)) {
        ImGui::End();
        return;
    }
    if (count_ > 0) {
        std::vector<double> ms;
        double sim = 0, total = 0;
        for (int k = 0; k < count_; ++k) {
            ms.push_back(recent_[static_cast<std::size_t>(k)].frameSeconds * 1000);
            sim += recent_[static_cast<std::size_t>(k)].simulationSeconds;
            total += recent_[static_cast<std::size_t>(k)].frameSeconds;
        }
        std::sort(ms.begin(), ms.end());
        const FrameFigures& last = recent_[static_cast<std::size_t>((next_ + kFrames - 1) % kFrames)];
        ImGui::Text("frame %.2f ms (median %.2f, worst %.2f of %d)", last.frameSeconds * 1000, ms[ms.size() / 2],
                    ms.back(), count_);
        ImGui::Text("simulation %.0f%% of the frame", total > 0 ? 100 * sim / total : 0.0);
        ImGui::Text("draw calls: world %d (%d shapes), UI %d", last.worldDrawCalls, last.worldInstances,
                    last.uiDrawCalls);
    }
    if (ImGui::CollapsingHeader("Scene", ImGuiTreeNodeFlags_DefaultOpen)) {
        auto nodes = engine::ui::DescribeTree(true);
        ImGui::BeginChild("tree", {0, 200}, true);
        for (std::size_t i = 0; i < nodes.size();) i = DrawNodes(nodes, i, selected_);
        ImGui::EndChild();
        for (const auto& n : nodes) {
            if (n.path != selected_) continue;
            ImGui::TextWrapped("%s", n.path.c_str());
            ImGui::Text("position %.2f %.2f %.2f, %s", n.position.x, n.position.y, n.position.z,
                        n.activeInHierarchy ? "active" : "inactive");
            for (const auto& c : n.components)
                ImGui::BulletText("%s%s", c.type.c_str(), c.enabled && !*c.enabled ? " (disabled)" : "");
            if (n.text) ImGui::TextWrapped("text: %s", n.text->c_str());
        }
    }
    if (ImGui::CollapsingHeader("Log", ImGuiTreeNodeFlags_DefaultOpen)) {
        const auto& log = engine::Log::Captured();
        std::size_t from = log.size() > kLogLines ? log.size() - kLogLines : 0;
        for (std::size_t i = from; i < log.size(); ++i)
            ImGui::TextWrapped("[%d] %s: %s", log[i].frame, engine::ToString(log[i].level), log[i].text.c_str());
    }
    ImGui::End();
}

}  // namespace squad::desktop
