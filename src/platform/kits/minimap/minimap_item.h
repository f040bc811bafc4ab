// The minimap stand-in: an item the map shows (a flag, an objective) with its icon and the
// circle area drawn around it. The game only ever hides them; a front end reads the flags.
#pragma once

#include "platform/core/object.h"

namespace engine::minimap {

class MinimapItem : public Behaviour {
public:
    // Optional objects that draw the icon and the circle; switched off when hidden.
    Ref<GameObject> icon;
    Ref<GameObject> circleArea;
    bool itemHidden = false;
    bool circleAreaHidden = false;

    void HideItem();
    void HideCircleArea();
    void ShowItem();
    void ShowCircleArea();
};

}  // namespace engine::minimap
