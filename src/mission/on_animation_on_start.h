// Starts a named boolean animation flag on its object's animator when the object first runs.
#pragma once

#include <string>

#include "platform/engine.h"

class OnAnimationOnStart : public engine::Behaviour {
public:
    std::string AnimationName;

    void Start() override;
};
