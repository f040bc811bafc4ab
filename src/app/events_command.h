// `squad events [--data-dir D] [--follow] [--json]`: the analytics events a disk-store run
// recorded in its data folder (the rotated file first, then the current one), one per line:
//     2026-12-25T04:00:00Z  session 3  +12.50 s  play-btn-click
// With --json each is one JSON object per line instead. --follow keeps reading what runs
// append (across a rotation) until interrupted.
#pragma once

#include <filesystem>
#include <functional>
#include <iosfwd>
#include <string>

namespace CLI {
class App;
}

namespace squad {

class EventsCommand {
public:
    explicit EventsCommand(CLI::App& app);
    bool chosen() const;
    // 0, or 2 when the data folder does not exist.
    int Run(const std::filesystem::path& dataDir);

private:
    CLI::App* command_ = nullptr;
    bool follow_ = false;
    bool json_ = false;
};

// Prints the folder's records to `out`; with `follow`, then polls for appended records until
// `stop()` answers true (checked between polls). Returns the number of records printed.
std::size_t PrintEvents(
    const std::filesystem::path& folder, std::ostream& out, bool json, bool follow,
    const std::function<bool()>& stop = [] { return false; });

}  // namespace squad
