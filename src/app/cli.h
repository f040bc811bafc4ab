// The `squad` command: its subcommands (drive, autoplay, play) share the settings flags.
#pragma once

namespace squad {
int RunCli(int argc, char** argv);
}
