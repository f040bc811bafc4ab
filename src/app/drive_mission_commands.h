// The drive commands a tester needs inside a mission: damage a character, move the player,
// hold and release touch-input buttons, read the registry of live enemies, the clocks and
// the mission state (panels shown, FailDueTo, counts).
#pragma once

namespace squad {

class DriveRegistry;

void AddMissionDriveCommands(DriveRegistry& registry);

}  // namespace squad
