// The squad-AI kit: a captain and the followers of its squad. Followers keep a formation
// around the captain: each holds an offset slot (in the captain's frame) given by its place
// in the captain's list, and walks towards it. Slots are refreshed a few times a second,
// not every frame, which is plenty for a formation and keeps large squads cheap.
#pragma once

#include <vector>

#include "platform/core/object.h"

namespace engine::squadai {

class FormationFollower;

class SquadCaptain : public Behaviour {
public:
    float spacing = 2.0f;  // metres between neighbouring slots
    std::vector<Ref<FormationFollower>> squadMembers;

    // Replaces the list and hands every follower its captain and slot.
    void SetSquadMembers(const std::vector<Ref<FormationFollower>>& members);
    // The slot of the i-th member: rows of two behind the captain, left and right.
    Vector3 SlotOffset(int index) const;

    void Update() override;

private:
    void AssignSlots();
};

class FormationFollower : public Behaviour {
public:
    Ref<SquadCaptain> captain;
    int slotIndex = -1;
    float moveSpeed = 3.5f;
    float refreshInterval = 0.25f;  // seconds of game time between slot updates
    float arriveDistance = 0.1f;
    Vector3 targetPosition{};
    bool hasTarget = false;
    int refreshes = 0;

    void Update() override;
    // Recomputes the slot position from the captain's place (called on the interval).
    void RefreshTarget();

private:
    float nextRefresh_ = 0.0f;
};

}  // namespace engine::squadai
