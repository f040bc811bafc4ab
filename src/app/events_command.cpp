// The `squad events` subcommand. See events_command.h.
#include "app/events_command.h"

#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <sstream>
#include <thread>

#include <CLI/CLI.hpp>

#include "platform/json/json.h"
#include "platform/kits/analyticssdk/analytics_sdk.h"

namespace squad {
namespace {

namespace fs = std::filesystem;
using engine::analyticssdk::Analytics;
using engine::analyticssdk::EventRecord;

// Writes one record as one line, in either form.
void Print(const EventRecord& r, std::ostream& out, bool json) {
    if (json) {
        out << Analytics::FormatLine(r) << '\n';
    } else {
        // The seconds are formatted in a stream of their own, because std::fixed and the precision
        // would otherwise stay set on the caller's `out`.
        std::ostringstream time;
        time << std::fixed << std::setprecision(2) << r.time;
        // Names can carry outside text; a terminal never gets its control sequences.
        out << (r.utc.empty() ? "-" : r.utc) << "  session " << r.session << "  +" << time.str() << " s  "
            << engine::ForTerminal(r.name) << '\n';
    }
    // Flushing per record lets a reader on a pipe see events as they come while following.
    out.flush();
}

// The current file as a follower sees it: which file (device and inode) and how far it has read.
struct Cursor {
    dev_t device = 0;
    // An inode number is unique only within its device, so the two are compared together.
    ino_t inode = 0;
    std::uintmax_t offset = 0;
    // False while no current file has been taken up, which makes the next poll start at offset 0.
    bool open = false;
};

// On failure, such as a missing file, the three outputs are left as they were.
bool Identify(const fs::path& path, dev_t& device, ino_t& inode, std::uintmax_t& size) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return false;
    device = st.st_dev;
    inode = st.st_ino;
    size = static_cast<std::uintmax_t>(st.st_size);
    return true;
}

// Complete lines from `offset` on; a line still being written stays for the next poll.
std::size_t ReadFrom(const fs::path& path, std::uintmax_t& offset, std::ostream& out, bool json) {
    // Binary mode keeps the byte counts below equal to positions in the file.
    std::ifstream in(path, std::ios::binary);
    if (!in) return 0;
    in.seekg(static_cast<std::streamoff>(offset));
    std::string chunk((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::size_t printed = 0, start = 0;
    // With offset 100 and the chunk "ab\ncd\ne", the newlines at 2 and 5 end two lines and `start`
    // finishes at 6. The offset becomes 106, so the unfinished "e" is read again next time.
    for (std::size_t nl; (nl = chunk.find('\n', start)) != std::string::npos; start = nl + 1) {
        // A line that does not parse is left out of the count but still passed over, so it is not
        // tried again.
        if (auto r = Analytics::ParseLine(std::string_view(chunk).substr(start, nl - start))) {
            Print(*r, out, json);
            ++printed;
        }
    }
    offset += start;
    return printed;
}

}  // namespace

std::size_t PrintEvents(const fs::path& folder, std::ostream& out, bool json, bool follow,
                        const std::function<bool()>& stop) {
    const fs::path current = folder / Analytics::kEventsFile;
    const fs::path rotated = folder / Analytics::kRotatedFile;
    std::size_t printed = 0;
    // A throwaway offset: this first pass reads the rotated file once, before the current one,
    // because its records are older.
    std::uintmax_t from = 0;
    printed += ReadFrom(rotated, from, out, json);
    Cursor cursor;
    std::uintmax_t size = 0;
    cursor.open = Identify(current, cursor.device, cursor.inode, size);
    if (cursor.open) printed += ReadFrom(current, cursor.offset, out, json);
    // Without `follow`, `stop` is not called at all.
    while (follow && !stop()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        dev_t device;
        ino_t inode;
        // The current file may be briefly absent during a rotation. The cursor is kept, so the
        // rest of the old file can still be found by its identity.
        if (!Identify(current, device, inode, size)) continue;
        if (cursor.open && (device != cursor.device || inode != cursor.inode)) {
            // Rotated: what was appended before the rename is now in the rotated file.
            dev_t rd;
            ino_t ri;
            std::uintmax_t rsize;
            // The saved offset means something only in the file it was counted in, so the rotated
            // file must be that same one.
            if (Identify(rotated, rd, ri, rsize) && rd == cursor.device && ri == cursor.inode)
                printed += ReadFrom(rotated, cursor.offset, out, json);
            cursor = Cursor{};
        }
        // A file newly found, or one that replaced the old, is read from its start.
        if (!cursor.open) cursor = Cursor{device, inode, 0, true};
        printed += ReadFrom(current, cursor.offset, out, json);
    }
    return printed;
}

EventsCommand::EventsCommand(CLI::App& app) {
    command_ = app.add_subcommand("events", "print the analytics events recorded in the data folder");
    command_->add_flag("--follow", follow_, "keep printing events as runs record them, until interrupted");
    command_->add_flag("--json", json_, "one JSON object per event instead of a line of text");
}

bool EventsCommand::chosen() const { return command_ && command_->parsed(); }

int EventsCommand::Run(const fs::path& dataDir) {
    // With an error code, is_directory answers false on a failure and does not throw.
    std::error_code ec;
    if (!fs::is_directory(dataDir, ec)) {
        std::fprintf(stderr, "squad events: no data folder at %s\n", engine::Quoted(dataDir.string()).c_str());
        return 2;
    }
    std::size_t printed = PrintEvents(dataDir, std::cout, json_, follow_);
    // The notice goes to stderr, leaving stdout with records only, and an empty folder still
    // counts as success.
    if (printed == 0 && !follow_)
        std::fprintf(stderr, "squad events: no analytics events recorded in %s\n",
                     engine::Quoted(dataDir.string()).c_str());
    return 0;
}

}  // namespace squad
