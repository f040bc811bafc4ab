// Hands the squad list set in the scene to the squad-AI kit's captain when the object is
// created, so the followers take their formation slots from the first frame.
#pragma once

#include <vector>

#include "platform/engine.h"
#include "platform/kits/squadai/squad.h"

class SquadMemberSetter : public engine::Behaviour {
public:
    engine::Ref<engine::squadai::SquadCaptain> captain;
    std::vector<engine::Ref<engine::squadai::FormationFollower>> squadMembers;

    void Awake() override;
};
