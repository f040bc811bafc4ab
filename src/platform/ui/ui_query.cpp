// Widget lookups and the tree description for front ends.
#include "platform/ui/ui_query.h"

#include <functional>

#include "platform/core/runtime.h"

namespace engine {
namespace ui {
namespace {

template <class T>
T* FindWidget(std::string_view nameOrPath) {
    if (nameOrPath.empty() || !Runtime::Exists()) return nullptr;
    GameObject* g = GameObject::Find(nameOrPath);
    return g ? g->GetComponent<T>() : nullptr;
}

void Describe(const GameObject& g, int depth, bool includeInactive, std::vector<NodeInfo>& out) {
    if (g.isDestroyed()) return;
    if (!includeInactive && !g.activeInHierarchy()) return;
    NodeInfo n;
    n.name = g.name();
    n.path = g.transform()->Path();
    n.depth = depth;
    n.activeSelf = g.activeSelf();
    n.activeInHierarchy = g.activeInHierarchy();
    if (auto* t = g.GetComponent<Text>()) n.text = t->text;
    if (auto* b = g.GetComponent<Button>()) n.buttonInteractable = b->interactable();
    if (auto* s = g.GetComponent<Slider>()) n.sliderValue = s->value();
    if (auto* t = g.GetComponent<Toggle>()) n.toggleIsOn = t->isOn();
    if (auto* i = g.GetComponent<Image>()) n.imageFillAmount = i->fillAmount();
    out.push_back(std::move(n));
    for (Transform* child : g.transform()->children())
        Describe(*child->gameObject(), depth + 1, includeInactive, out);
}

}  // namespace

Button* FindButton(std::string_view nameOrPath) { return FindWidget<Button>(nameOrPath); }
Slider* FindSlider(std::string_view nameOrPath) { return FindWidget<Slider>(nameOrPath); }
Toggle* FindToggle(std::string_view nameOrPath) { return FindWidget<Toggle>(nameOrPath); }
Text* FindText(std::string_view nameOrPath) { return FindWidget<Text>(nameOrPath); }
Image* FindImage(std::string_view nameOrPath) { return FindWidget<Image>(nameOrPath); }

std::vector<NodeInfo> DescribeTree(bool includeInactive) {
    std::vector<NodeInfo> out;
    if (!Runtime::Exists()) return out;
    Runtime& rt = Runtime::Current();
    for (bool kept : {false, true})
        for (GameObject* root : rt.roots(kept)) Describe(*root, 0, includeInactive, out);
    return out;
}

Json ToJson(const NodeInfo& n) {
    Json j = Json::object();
    j["name"] = n.name;
    j["path"] = n.path;
    j["depth"] = n.depth;
    j["activeSelf"] = n.activeSelf;
    j["activeInHierarchy"] = n.activeInHierarchy;
    if (n.text) j["text"] = *n.text;
    if (n.buttonInteractable) j["interactable"] = *n.buttonInteractable;
    if (n.sliderValue) j["sliderValue"] = *n.sliderValue;
    if (n.toggleIsOn) j["isOn"] = *n.toggleIsOn;
    if (n.imageFillAmount) j["fillAmount"] = *n.imageFillAmount;
    return j;
}

Json ToJson(const std::vector<NodeInfo>& nodes) {
    Json a = Json::array();
    for (const auto& n : nodes) a.push_back(ToJson(n));
    return a;
}

}  // namespace ui
}  // namespace engine
