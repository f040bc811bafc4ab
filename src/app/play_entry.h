// `squad play` lives in the optional desktop part (src/desktop/), which sits above the app
// layer; the command line reaches it through this one entry point. A build without the
// desktop part leaves it empty and `squad play` says so.
#pragma once

#include <functional>

#include "platform/settings/settings.h"

namespace CLI {
class App;
}

namespace squad {

struct PlayContext {
    engine::SettingsSource source;  // as given on the command line, for every boot's reload
    engine::Settings settings;      // as loaded from it
};

using PlayRunner = std::function<int(const PlayContext&)>;
// Adds the play subcommand's own flags to `play` and returns what runs it once parsed.
using PlayEntry = std::function<PlayRunner(CLI::App& play)>;

void SetPlayEntry(PlayEntry entry);
const PlayEntry& GetPlayEntry();

}  // namespace squad
