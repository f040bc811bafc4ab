// See tab_group.h.
#include "frontend/tab_group.h"

#include "frontend/ranking_manager.h"

using namespace engine;

// Collects the tab buttons as they start and, on a click, moves the selection mark, rebuilds the
// ranking and swaps the page, all from the clicked button.
void TabGroup::Subscribe(TabButton* button) { tabButtons.emplace_back(button); }

void TabGroup::OnTabSelected(TabButton* button) {
    if (!button) return;
    for (const Ref<TabButton>& tab : tabButtons)
        if (tab && tab->transform()->childCount() > 0) tab->transform()->GetChild(0)->gameObject()->SetActive(false);
    if (button->transform()->childCount() > 0) button->transform()->GetChild(0)->gameObject()->SetActive(true);
    selectedTab = Ref<TabButton>(button);
    // The position under the parent is the tab number, so the buttons' order must match
    // RankingManager::Tab and objectsToSwap: the third button gives 2, head shots.
    const int index = button->transform()->GetSiblingIndex();
    Log::Info("Tab Index : " + std::to_string(index));
    if (rankingManager) rankingManager->RefreshDisplay(index);
    for (std::size_t i = 0; i < objectsToSwap.size(); ++i)
        if (objectsToSwap[i]) objectsToSwap[i]->SetActive(static_cast<int>(i) == index);
}

void TabButton::Start() {
    if (tabGroup) tabGroup->Subscribe(this);
    background = Ref<Image>(GetComponent<Image>());
}

void TabButton::OnClick() {
    if (tabGroup) tabGroup->OnTabSelected(this);
}
