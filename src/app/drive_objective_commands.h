// The drive command of the objective levels:
//   objective                  the level in play in "GamePlay": its number and kind, the
//                              enemies left, the clock, kills, head shots, whether it is won
//                              or lost and its reward, whether the destination is on, and
//                              the stored progress ("SelectedLevel", "CompletedLevels")
#pragma once

namespace squad {

class DriveRegistry;

void AddObjectiveDriveCommands(DriveRegistry& registry);

}  // namespace squad
