// Finding widgets by name or path, and a plain description of the scene tree, for the
// front ends (`drive`, the window) and tests. Lookups go through GameObject::Find, so they
// see active objects only, exactly as the game's own lookups do.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/json/json.h"
#include "platform/ui/widgets.h"

namespace engine {
namespace ui {

Button* FindButton(std::string_view nameOrPath);
Slider* FindSlider(std::string_view nameOrPath);
Toggle* FindToggle(std::string_view nameOrPath);
Text* FindText(std::string_view nameOrPath);
Image* FindImage(std::string_view nameOrPath);

struct NodeInfo {
    std::string name;
    std::string path;  // from the root, '/'-joined: what FindButton and GameObject::Find take
    int depth = 0;
    bool activeSelf = false;
    bool activeInHierarchy = false;
    std::optional<std::string> text;
    std::optional<bool> buttonInteractable;
    std::optional<float> sliderValue;
    std::optional<bool> toggleIsOn;
    std::optional<float> imageFillAmount;
};

// Pre-order over the loaded scenes (the active scene's roots, then the kept ones). With
// includeInactive false an inactive object and everything under it is left out.
std::vector<NodeInfo> DescribeTree(bool includeInactive = false);
Json ToJson(const NodeInfo& node);
Json ToJson(const std::vector<NodeInfo>& nodes);

}  // namespace ui
}  // namespace engine
