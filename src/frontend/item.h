// A row of the ranking list: a name, two pictures and the points shown.
#pragma once

#include <string>

#include "platform/ui/widgets.h"

struct Item {
    std::string itemName;
    engine::Sprite playerIcon;
    engine::Sprite rankIcon;
    int points = 0;
};
