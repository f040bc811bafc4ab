// One row of the ranking list: a player's name, icons and (decorative, random) points.
#pragma once

#include "frontend/item.h"
#include "platform/engine.h"
#include "platform/ui/widgets.h"

class RankingManager;

class SampleItem : public engine::Behaviour {
public:
    engine::Ref<engine::Text> nameLabel, pointsLabel;
    engine::Ref<engine::Image> iconImage, iconRank;
    Item item;
    engine::Ref<RankingManager> rankingManager;

    void SetUp(const Item& currentItem, RankingManager* manager);
};
