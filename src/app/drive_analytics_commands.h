// The drive commands of analytics and of the application's life:
//   events [since_last=BOOL] [match=TEXT]
//                    the analytics events recorded in this run, oldest first (all, or those
//                    since the previous `events`, or those whose name contains TEXT), with
//                    the SDK's state and where the configuration came from
//   pause            the application goes to the background (OnApplicationPause(true))
//   resume           and comes back (OnApplicationPause(false))
// `quit` (the engine's command) ends the run through the same quit hook.
#pragma once

namespace squad {

class DriveRegistry;

void AddAnalyticsDriveCommands(DriveRegistry& registry);

}  // namespace squad
