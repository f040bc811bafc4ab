// The player-side kit hook bodies: the scope overlay, the stored auto-fire switch, the health
// kit's note, the weapon pickup's pick-up weapons, and the sound switch every kit sound asks.
#pragma once

namespace engine::fps {
struct KitHooks;
}

// Fills the player-side slots; called by InstallMissionKitHooks.
void InstallPlayerKitHooks(engine::fps::KitHooks& hooks);
