// The team screen of the main menu: the player browses the team mates who can fight beside
// them, buys one with cash and equips one of those owned. The equipped index is stored under
// "TeamMember", which the mission reads to spawn that team mate; entry 0 ("Phoniex") is
// given away each time the screen opens.
#pragma once

#include <string>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/engine.h"
#include "platform/ui/widgets.h"

class TeamSelection : public engine::Behaviour {
public:
    static constexpr const char* kFreeMember = "Phoniex";

    // One entry per team mate; its index is the value stored under "TeamMember".
    struct ItemsList {
        std::string memberName;  // also the ownership key (1 = owned)
        engine::Ref<engine::GameObject> teamMembers;
        int memberPrice = 0;
        float healthValue = 0, damageValue = 0, fireRateValue = 0, accuracyValue = 0;  // 0..1
        engine::Ref<engine::GameObject> equippedImage;
    };

    // Scene data.
    std::vector<ItemsList> itemsList;
    engine::Ref<engine::Text> memberName, memberPrice;
    engine::Ref<engine::Image> healthFiller, damageFiller, fireRateFiller, accuracyFiller;
    std::vector<engine::Ref<engine::GameObject>> selectedIndicator;
    engine::Ref<engine::Button> selectBtn, purchaseBtn;
    int selectedMember = 0;
    int counter = 0;

    static inline engine::ClassState<engine::Ref<TeamSelection>> instance{};

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate() override;

    void SelectTeamMember(int index);
    void OnSelectBtnClick();
    void OnPurchaseBtnClick();
    void InitItem();

    // The stored "TeamMember", read as an index of the list (0 when it is none).
    int StoredMember() const;
    static bool Owned(const ItemsList& entry);

private:
    bool Equipped(int index) const;
    void ShowEquipped(int index);
    bool buttonsBound_ = false;
};
