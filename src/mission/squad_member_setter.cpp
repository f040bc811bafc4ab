// Squad assignment.
#include "mission/squad_member_setter.h"

// Hands the list over in Awake; without a captain it only logs a warning.
void SquadMemberSetter::Awake() {
    if (!captain) {
        engine::Log::Warning("SquadMemberSetter: no captain on " + gameObject()->name() + "; the squad is not set");
        return;
    }
    captain->SetSquadMembers(squadMembers);
}
