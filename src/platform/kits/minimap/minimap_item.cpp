// Hiding a minimap item switches off the objects that draw it, when the scene gave them.
#include "platform/kits/minimap/minimap_item.h"

namespace engine::minimap {

void MinimapItem::HideItem() {
    itemHidden = true;
    if (icon) icon->SetActive(false);
}

void MinimapItem::HideCircleArea() {
    circleAreaHidden = true;
    if (circleArea) circleArea->SetActive(false);
}

void MinimapItem::ShowItem() {
    itemHidden = false;
    if (icon) icon->SetActive(true);
}

void MinimapItem::ShowCircleArea() {
    circleAreaHidden = false;
    if (circleArea) circleArea->SetActive(true);
}

}  // namespace engine::minimap
