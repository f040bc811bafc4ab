// The grenade and medikit shop. It stands twice: in the main menu between the weapon shop and
// the mission (its Next starts the mission), and in the gameplay scene as the in-mission panel
// opened from the pause panel (its Back returns to play). One item is on show at a time; each
// purchase sells one unit for cash, and the first opening ever gives one of each.
//
// Purchases land as one store batch (the stock and the debit together) and raise the
// stock-changed flag, so the mission's own counters (the grenade weapon's ammunition, the
// medikit count) take the new stock instead of writing their old figure back over it.
#pragma once

#include <string>

#include "platform/engine.h"
#include "platform/ui/widgets.h"

class GernadeMedicSelection : public engine::Behaviour {
public:
    // Scene data.
    engine::Ref<engine::GameObject> gernadeModel, medicKitModel;
    engine::Ref<engine::GameObject> gernadeSpecs, medicKitSpecs;
    engine::Ref<engine::GameObject> rightArrow, leftArrow;
    int gernadePrice = 0;
    int medicKitPrice = 0;
    std::string medicDescriptionString, gernadeDescriptionString;
    engine::Ref<engine::Text> itemPriceText, descriptionText;
    engine::Ref<engine::Text> totalGernadeText, totalMedicKitsText;
    int totalGernade = 0;
    int totalMedic = 0;
    int currentItemIndex = 0;  // 0 grenade, 1 medikit

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;

    void Initialization();
    void RightArrow();
    void LeftArrow();
    void BuyItem();
    void UpdateGrenadeMediKitUI();
    void Back();
    void Next();

private:
    void ShowCounts();
    void ShowItem(bool grenade);
};
