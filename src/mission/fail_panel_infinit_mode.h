// The infinite mode's fail panel: this run's kills and flags beside the best ones as they
// stood before the run, and the bests kept in the store across runs and application starts.
// Its work runs when the panel is first shown (the outcome controller's Fail1).
#pragma once

#include "platform/engine.h"
#include "platform/ui/widgets.h"

class FailPanelInfinitMode : public engine::Behaviour {
public:
    engine::Ref<engine::Text> previousEnemyKillsText, currentEnemyKillsText, previousFlagsCapturedText,
        currentFlagsCapturedText;
    int previousEnemyKills = 0;
    int currentEnemyKills = 0;
    int previousFlagCaptured = 0;
    int currentFlagCaptured = 0;

    void Start() override;
    void UpdateText();
};
