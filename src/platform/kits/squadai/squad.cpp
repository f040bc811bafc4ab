// Squad captain and formation followers.
#include "platform/kits/squadai/squad.h"

#include "platform/core/time.h"

namespace engine::squadai {

void SquadCaptain::SetSquadMembers(const std::vector<Ref<FormationFollower>>& members) {
    // A follower dropped from the list stops following this captain.
    for (auto& old : squadMembers)
        if (old && old->captain.get() == this) {
            // Only followers still pointing at this captain are cleared, so one that another
            // captain has taken over keeps its slot. Those also in the new list are linked again
            // by AssignSlots.
            old->captain = Ref<SquadCaptain>();
            old->slotIndex = -1;
            old->hasTarget = false;
        }
    squadMembers = members;
    AssignSlots();
}

// Empty entries use up no slot: {A, empty, B} gives A slot 0 and B slot 1. Targets are refreshed
// at once instead of at each follower's next interval.
void SquadCaptain::AssignSlots() {
    int slot = 0;
    for (auto& m : squadMembers) {
        if (!m || m.get() == nullptr) continue;
        m->captain = Ref<SquadCaptain>(this);
        m->slotIndex = slot++;
        m->RefreshTarget();
    }
}

// Rows widen as they go back. With spacing 2, index 0 gives (-1, 0, -2), index 1 gives (1, 0, -2)
// and index 2 gives (-2, 0, -4).
Vector3 SquadCaptain::SlotOffset(int index) const {
    if (index < 0) return Vector3::zero();
    const int row = index / 2 + 1;
    const float side = (index % 2 == 0) ? -1.0f : 1.0f;
    return {side * spacing * 0.5f * static_cast<float>(row), 0.0f, -spacing * static_cast<float>(row)};
}

void SquadCaptain::Update() {
    // Dead members leave gaps; close them so the formation stays tight.
    bool gap = false;
    for (auto& m : squadMembers)
        if (!m) gap = true;
    if (!gap) return;
    std::vector<Ref<FormationFollower>> alive;
    for (auto& m : squadMembers)
        if (m) alive.push_back(m);
    squadMembers = std::move(alive);
    AssignSlots();
}

void FormationFollower::RefreshTarget() {
    SquadCaptain* c = captain.get();
    if (!c || slotIndex < 0) {
        hasTarget = false;
        return;
    }
    // A snapshot in world space: the target stays put while the captain moves, until the next
    // refresh.
    targetPosition = c->transform()->TransformPoint(c->SlotOffset(slotIndex));
    hasTarget = true;
    ++refreshes;
}

void FormationFollower::Update() {
    if (Time::time() >= nextRefresh_) {
        // Counted from now, so a long frame causes one refresh, not several to catch up.
        nextRefresh_ = Time::time() + refreshInterval;
        RefreshTarget();
    }
    if (!hasTarget) return;
    Vector3 here = transform()->position();
    if (Vector3::Distance(here, targetPosition) <= arriveDistance) return;
    transform()->setPosition(Vector3::MoveTowards(here, targetPosition, moveSpeed * Time::deltaTime()));
}

}  // namespace engine::squadai
