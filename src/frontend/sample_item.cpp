// See sample_item.h.
#include "frontend/sample_item.h"

#include "frontend/ranking_manager.h"

// Fills one row from a copy of the given item, skipping absent widgets; the number shown is drawn
// anew at each call.
void SampleItem::SetUp(const Item& currentItem, RankingManager* manager) {
    item = currentItem;
    rankingManager = engine::Ref<RankingManager>(manager);
    if (nameLabel) nameLabel->text = item.itemName;
    if (pointsLabel) pointsLabel->text = std::to_string(engine::Random::Range(1001, 3000));
    if (iconImage) iconImage->sprite = item.playerIcon;
    if (iconRank) iconRank->sprite = item.rankIcon;
}
