// The environment and level selection panel of the main menu: it shows the chosen
// environment's levels, opens an environment when the player taps it with enough levels
// unlocked overall, offers rewarded videos for one more level or a locked environment,
// stores the chosen environment and level and hands over to the weapon shop.
//
// Progress lives only in the store: e + "Complete_Level" is environment e's unlocked-level
// count (level i is open when i is below it), "OnceEnvironment" + e makes the automatic
// unlock happen once, "SelectedEnvironment" and e + "Level_Num" carry the choice into the
// mission.
#pragma once

#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/ui/widgets.h"

class NewLevelSelection : public engine::Behaviour {
public:
    static constexpr const char* kRewardedComplete = "incentivized_result_complete";
    static constexpr float kRewardBannerSeconds = 2.5f;

    // Scene data, in declared order.
    std::vector<int> levelsToPlayToUnlockNewEnvironment;
    std::vector<engine::Ref<engine::Text>> levelsText;
    std::vector<engine::Ref<engine::GameObject>> envirnSelectedImage;
    std::vector<engine::Ref<engine::GameObject>> LevelButtons;
    std::vector<engine::Ref<engine::Image>> lockedImage;
    std::vector<engine::Ref<engine::GameObject>> LevelGlows;
    engine::Ref<engine::GameObject> NextButton;
    engine::Ref<engine::GameObject> GunSelection;
    engine::Ref<engine::GameObject> RewardPanel;
    engine::Ref<engine::Text> EnvironmentInfo;
    std::vector<std::string> EnvironmentTexts;
    int Completed_Level = 0;
    int currentEnvironment = 0;
    int totalPlayedLevels = 0;

    void OnEnable() override;
    void Start() override;
    void Update() override;

    void SetCurrentEnvironment(int num);
    void LevelClicked(int Num);
    void GoToMenu();
    void GoToGunSelection();
    void OnWatchVideoBtnClickLevelUnlock();
    void WatchVideoToUnlockMode();
    void SetCallAfterWatchVideo(int index);
    void AwardPanelFalse();
    void SetLevelsText(int num);
    void EnvironmentSelectedImage(int index);
    void DisableLevels();

    // The rewarded-video callbacks of the two video buttons; each pays only for a video that
    // was watched to the end.
    void LevelUnlockVideoCallback(const std::string& adState, const std::string& adTag);
    void ModeUnlockVideoCallback(const std::string& adState, const std::string& adTag);

    // The level label: environment and level, both 1-based ("1-1").
    static std::string LevelLabel(int environment, int level);

private:
    void ShowCurrentEnvironment();
    // Opens buttons 0 .. count - 1 of the environment on show (count from the store).
    void OpenUnlockedButtons(bool withGlowsAndLocks);
    void SetButtonInteractable(std::size_t i, bool on);
    bool ValidEnvironment(int e) const;
};
