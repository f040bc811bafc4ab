// `squad play`'s flags and its registration with the command line (see app/play_entry.h).
#pragma once

namespace squad::desktop {

// Makes `squad play` open the window; main() calls it in builds with the desktop part.
void RegisterPlayCommand();

}  // namespace squad::desktop
