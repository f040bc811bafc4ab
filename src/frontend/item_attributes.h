// One weapon-shop entry: the weapon code (also its ownership key), the value stored under
// "SelectedItem" when it is bought or selected, its model, stats and price.
#pragma once

#include <string>
#include <vector>

#include "frontend/item_stats.h"
#include "platform/engine.h"

struct ItemAttributes {
    std::string itemName;
    int itemIndex = 0;
    engine::Ref<engine::GameObject> itemObject;
    std::vector<ItemStats> itemsstats;
    int itemPrice = 0;

    void Init() {}
};
