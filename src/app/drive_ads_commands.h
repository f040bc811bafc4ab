// The drive commands of the ads services:
//   ads                        the manager: on, test mode, banner, per-network ready flags,
//                              the pending callback, the advert on show, recent shows and
//                              rewards, and the networks' latest calls and events
//   adnet network=AdMob|UnityAds|AppLovin [latency=S] [fill=0..100] [rewardTwice=true]
//                              what a simulated network answers for the rest of the run
//   config                     where the ads configuration came from
#pragma once

namespace squad {

class DriveRegistry;

void AddAdsDriveCommands(DriveRegistry& registry);

}  // namespace squad
