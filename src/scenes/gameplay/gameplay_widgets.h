// The gameplay scene's widget look, shared by its sub-builders: the HUD's buttons and panels
// show the picture named after them.
#pragma once

#include "scenes/scene_widgets.h"

inline const SceneWidgets kGameplayWidgets{
    {.widget = {160, 40}, .text = {240, 40}, .image = {64, 64}, .labelInset = {10, 6}, .namedFaces = true}};
