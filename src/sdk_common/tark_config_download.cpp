// The configuration downloads' shared pieces. See tark_config_download.h.
#include "sdk_common/tark_config_download.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>
#include <sstream>
#include <system_error>

#include "platform/core/runtime.h"
#include "platform/prefs/sqlite_prefs_store.h"
#include "platform/settings/settings.h"
#include "sdk_common/tark_logs_manager.h"

using namespace engine;

// Provides the pieces a service uses to fetch its configuration and keep a copy. RequestUrl and
// RequestOptions shape the request, SendAndWait carries it out, and ParseDocument accepts only a
// JSON object within the limits. TarkLastGoodDocument stores and returns raw text without parsing
// it, so checking that text is up to its caller. PopulateEvent lets listeners register for a
// signal; Add returns an id for Remove, and 0 means that an empty handler was not added.
std::uint64_t PopulateEvent::Add(OnPopulateTarkAdsParm handler) {
    if (!handler) return 0;
    handlers_.emplace_back(++next_, std::move(handler));
    return next_;
}

// An unknown id, including the 0 returned for an empty handler, matches nothing. Ids are not
// reused, so an old one cannot remove a newer handler.
void PopulateEvent::Remove(std::uint64_t id) {
    std::erase_if(handlers_, [id](const auto& h) { return h.first == id; });
}

// Because the pass runs over the copy, a handler added during it waits for the next Raise, and one
// removed during it still runs this time.
void PopulateEvent::Raise() const {
    // A copy: a handler may add or remove handlers.
    auto handlers = handlers_;
    for (const auto& [id, h] : handlers) h();
}

std::string TarkConfigDownload::RequestUrl(const std::string& base, const std::string& path,
                                           const std::string& packageName, double random) {
    // A default stream keeps six significant digits, so 12.3456789 is sent as 12.3457.
    std::ostringstream number;
    number << random;
    return base + path + packageName + ".json?random=" + number.str();
}

std::string TarkConfigDownload::RandomNumberText() {
    static ClassState<std::uint64_t> draws{0};
    // Each call seeds a new generator with the run's seed plus the number of earlier draws: with
    // seed 7 the calls use 7, 8, 9. The same run therefore gives the same numbers.
    std::mt19937 gen(static_cast<std::uint32_t>(Settings::Current().seed) + static_cast<std::uint32_t>(draws++));
    // The distribution leaves out its upper bound, so the bound is the next double above 100 to
    // let 100 itself be drawn.
    std::uniform_real_distribution<double> dist(0.0, std::nextafter(100.0, 101.0));
    std::ostringstream out;
    out << dist(gen);
    return out.str();
}

WebRequestOptions TarkConfigDownload::RequestOptions() {
    WebRequestOptions options;
    // A setting of 0 becomes 1 second and 500 becomes 120. Connecting may not take longer than the
    // whole request.
    double timeout = std::clamp(Settings::Current().configTimeoutSeconds, 1, 120);
    options.timeoutSeconds = timeout;
    options.connectTimeoutSeconds = std::min(timeout, options.connectTimeoutSeconds);
    options.maxBodyBytes = kMaxBodyBytes;
    return options;
}

Routine TarkConfigDownload::SendAndWait(std::shared_ptr<WebRequest> request) {
    request->Send();
    // Blocks here only on a simulated clock, whose time does not follow the network. The limit is
    // 5 seconds beyond the request's own, so a 10-second request is waited on for up to 15.
    if (Runtime::Current().clock().simulated()) request->WaitForTransfer(request->options().timeoutSeconds + 5.0);
    co_await WaitForRequest(request);
}

JsonParseResult TarkConfigDownload::ParseDocument(std::string_view text) {
    JsonParseResult parsed = ParseJson(text, JsonLimits{kMaxDepth, kMaxBodyBytes});
    // Valid JSON with an array or a plain value at the top is turned into an error, so callers
    // need only test ok().
    if (parsed.ok() && !parsed.value->is_object()) return {std::nullopt, "the document is not a JSON object"};
    return parsed;
}

TarkLastGoodDocument::TarkLastGoodDocument(std::string fileName, std::string owner)
    : fileName_(std::move(fileName)), owner_(std::move(owner)) {}

// A named directory wins over the store's folder; with neither there is no path, and Save and Load
// quietly do nothing.
std::optional<std::filesystem::path> TarkLastGoodDocument::Path() const {
    if (!directory->empty()) return directory.get() / fileName_;
    auto folder = PersistentStoreFolder();
    if (!folder) return std::nullopt;
    return *folder / fileName_;
}

bool TarkLastGoodDocument::Save(const std::string& text) const {
    auto path = Path();
    if (!path) return false;
    // The temporary file sits beside the target, so the rename stays within one file system and
    // replaces the old copy in one step.
    std::filesystem::path temp = *path;
    temp += ".tmp";
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        TarkLogsManager::DebugLogErrorNamed(
            owner_, "could not keep the configuration: " + std::error_code(errno, std::generic_category()).message());
        return false;
    }
    bool ok = true;
    // write may take only part of the text, so the loop goes on from what is done. An interrupted
    // call is retried; any other error, or no progress, ends it.
    for (std::size_t done = 0; ok && done < text.size();) {
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        ok = n > 0;
        if (ok) done += static_cast<std::size_t>(n);
    }
    ok = ok && ::fsync(fd) == 0;
    // close comes first in the expression so that the descriptor is released even after a failed
    // write.
    ok = (::close(fd) == 0) && ok;
    std::error_code ec;
    if (ok) std::filesystem::rename(temp, *path, ec);
    if (!ok || ec) {
        std::filesystem::remove(temp, ec);
        TarkLogsManager::DebugLogErrorNamed(owner_, "could not keep the configuration at " + path->string());
        return false;
    }
    // The rename itself lasts only once the folder's entry is on disk.
    int dir = ::open(path->parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // Done where possible: the new copy is already in place, so a folder that cannot be opened
    // does not make Save fail.
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

std::optional<std::string> TarkLastGoodDocument::Load() const {
    auto path = Path();
    if (!path) return std::nullopt;
    std::error_code ec;
    auto size = std::filesystem::file_size(*path, ec);
    if (ec || size > TarkConfigDownload::kMaxBodyBytes) return std::nullopt;
    std::FILE* f = std::fopen(path->c_str(), "rb");
    if (!f) return std::nullopt;
    std::string text(static_cast<std::size_t>(size), '\0');
    std::size_t read = std::fread(text.data(), 1, text.size(), f);
    std::fclose(f);
    // Cuts the text to what was really read, in case the file became shorter after its size was
    // taken.
    text.resize(read);
    return text;
}
