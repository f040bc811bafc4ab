// The `squad` command: global settings flags shared by every subcommand, then one of
// `drive` (scripted runs), `autoplay` and `play`. Settings are loaded once, through the
// settings module, before any subcommand runs; a refused setting stops with its message.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace squad {

// Exit codes: 0 success, 2 refused command line or settings.
int RunCli(int argc, char** argv);

}  // namespace squad
