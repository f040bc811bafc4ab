// The drive commands of the talents and team screens:
//   talents   the stored talent levels and unlock flags, "PriceIndex" and "CombatValue", and
//             the screen when one is built: the price shown (or "Full"), whether the upgrade
//             button takes taps, the roulette under way, the slot it last showed, the result
//   team      the stored "TeamMember", each team mate's name, price and whether it is owned,
//             and the screen when one is built: the entry on show and the equipped one
#pragma once

namespace squad {

class DriveRegistry;

void AddTalentsDriveCommands(DriveRegistry& registry);

}  // namespace squad
