// The ranking panel's tab strip: each TabButton joins its group when it first runs; choosing
// one marks it (its first child is the selection mark), shows the page of the same position
// and has the ranking rebuild its rows for that tab.
#pragma once

#include <vector>

#include "platform/engine.h"
#include "platform/ui/widgets.h"

class RankingManager;
class TabButton;

class TabGroup : public engine::Behaviour {
public:
    std::vector<engine::Ref<TabButton>> tabButtons;
    std::vector<engine::Ref<engine::GameObject>> objectsToSwap;
    engine::Ref<TabButton> selectedTab;
    engine::Ref<RankingManager> rankingManager;

    void Subscribe(TabButton* button);
    void OnTabSelected(TabButton* button);
};

class TabButton : public engine::Behaviour {
public:
    engine::Ref<TabGroup> tabGroup;
    engine::Ref<engine::Image> background;

    void Start() override;
    void OnClick();
};
