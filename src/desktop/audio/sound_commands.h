// The window's drive command for its sound: `mixer` lists what the mixer plays.
#pragma once

namespace squad {
class DriveRegistry;
}

namespace desktop {

// {"cmd":"mixer"}: whether the device is open, its master volume and every voice on its
// channel (clip, playing, paused, loop, volume 0..128, whether it sounds as a tone).
void AddSoundDriveCommands(squad::DriveRegistry& registry);

}  // namespace desktop
