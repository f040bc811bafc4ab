// The drive command of cross-promotion:
//   crosspromo                 the icon (visible, scale, placement, current package, hide
//                              flag, the apps in its rotation) and the interstitial (loaded,
//                              showing, current package, closes and impressions, its apps)
#pragma once

namespace squad {

class DriveRegistry;

void AddCrossPromoDriveCommands(DriveRegistry& registry);

}  // namespace squad
