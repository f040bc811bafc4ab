// The single-row level list of the objective-level flow: levels 1 .. "CompletedLevels" are
// open (the first always), the newest open one is preselected, and the choice goes to the
// store as the 1-based "SelectedLevel".
//
// Each level button carries its number label as its first child and its selection marker
// as its second.
#pragma once

#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/ui/widgets.h"

class LevelManager : public engine::Behaviour {
public:
    static constexpr const char* kRewardedComplete = "incentivized_result_complete";

    static inline engine::ClassState<engine::Ref<LevelManager>> instance{};

    // Scene data.
    std::vector<engine::Ref<engine::Button>> Levels;
    engine::Ref<engine::Button> backBtn, selectBtn, unlockLevelBtn;
    engine::Sprite LockedImage, UnlockedImage;
    engine::Ref<engine::Text> CashTxt;
    int currLevelsCompleted = 0;

    void Awake() override;
    void Start() override;

    void Initialize();
    void UnlockCompletedLevels();
    void LevelClicked(int val);
    void unSelectAll(int val);
    void OnBackBtnCLick();
    void OnSelectBtnCLick();
    void UnlockNextLevel();
    // The rewarded video's answer for UnlockNextLevel.
    void UnlockLevelVideoCallback(const std::string& adState, const std::string& adTag);

private:
    void SetMarker(std::size_t i, bool on);
};
