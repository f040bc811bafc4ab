// The weapon shop of the main menu: the 17 weapons of the catalogue as browsable entries,
// each with its model, name, description, price and five stat bars that glide toward the
// entry's values. An owned entry (key 1 or 5) can be selected, which starts the mission; a
// locked one can be bought when the cash covers its price, otherwise the cash screen opens.
#pragma once

#include <string>
#include <vector>

#include "frontend/item_attributes.h"
#include "platform/audio/audio.h"
#include "platform/engine.h"
#include "platform/ui/widgets.h"

class ItemSelectionManager : public engine::Behaviour {
public:
    static constexpr const char* kRewardedComplete = "incentivized_result_complete";
    static constexpr const char* kHidePanel = "Hide  Panel";
    static constexpr const char* kShowPanel = "Show  Panel";
    static constexpr float kGiftBannerSeconds = 2.5f;
    static constexpr int kVideoGift = 100;

    // Scene data, in declared order.
    std::vector<engine::Ref<engine::GameObject>> selectedIndicator;
    std::vector<engine::Ref<engine::GameObject>> newGunSpecs;
    std::vector<engine::Ref<engine::GameObject>> lockImages;
    std::vector<engine::Ref<engine::GameObject>> Guns;
    engine::Ref<engine::Text> hideShowTxt;
    engine::Ref<engine::Button> selectBtn, purchaseBtn;
    int selectedItemNum = 0;
    int counter = 0;
    engine::Ref<engine::GameObject> itemViewCamera;
    engine::Ref<engine::GameObject> hideShowPanel;
    engine::Ref<engine::GameObject> coinsBtn;
    engine::Ref<engine::Text> itemNameTxt, itemDescriptionTxt, itemPriceTxt;
    std::vector<ItemAttributes> itemsList;
    engine::Ref<engine::AudioSource> UnlockedSOund;
    engine::Ref<engine::Image> damageFiller, accurracyFiller, rangeFiller, fireRateFiller, mobilityFiller;
    std::vector<float> damageValue, accuracyValue, rangeValue, fireRateValue, mobilityValue;
    engine::Ref<engine::Text> damage, accurracy, range, fireRate, mobility;
    std::vector<std::string> ItemDescriptions;
    int selectedGun = 0;
    // The scene's notice panel ("not enough cash"). It stands in for the cash screen, which
    // is not in the game yet: a purchase with too little cash shows it (ShowSorryPanel), and
    // its close button hides it again (CloseSorryPanel).
    engine::Ref<engine::GameObject> sorryPanel;

    static inline engine::ClassState<engine::Ref<ItemSelectionManager>> instance{};

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;

    void NewGunSelectON(int n);
    void OnNextItemClick();
    void OnPrevItemClick();
    void OnPurchaseBtnClick();
    void OnSelectBtnClick();
    void SetGunNumbersAccordingToVemra(int n);
    void OnBackBtnCLick();
    void OnWatchVideoBtnClick2();
    void AwardPanelFalse2();
    void HideAndShowBtnClick();
    void ShowSorryPanel();
    void CloseSorryPanel();
    void PlayGunUnclockSound();
    void InitItem();
    void playBtnSound();

    // The rewarded video's answer for the cash gift.
    void CashGiftVideoCallback(const std::string& adState, const std::string& adTag);

    // The shop counts a weapon as owned when its key holds 1 or 5.
    static bool IsOwned(const ItemAttributes& item);

private:
    int cashAtVideoClick_ = 0;
};
