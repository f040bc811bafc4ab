/*
 * Looks a text resource up by name, first among the texts registered in memory, then as a file
 * under the resources folder. LoadText is Read plus a log line; Read reports a failure as a
 * problem text and logs nothing. Read checks the name before it uses the map or joins the name to
 * the folder, and checks the resolved path before it opens a file. The registered texts and the
 * folder override share one ClassState, while the folder itself is worked out again on each file
 * lookup.
 */
#include "platform/resources/resources.h"

#include <fstream>
#include <map>
#include <sstream>
#include <system_error>

#include "platform/core/class_state.h"
#include "platform/core/log.h"
#include "platform/settings/settings.h"

#ifndef SQUAD_RESOURCES_DIR
#define SQUAD_RESOURCES_DIR "resources"
#endif

namespace engine {
namespace {

struct ResourcesState {
    // std::less<> lets find take a string_view without building a std::string.
    std::map<std::string, std::string, std::less<>> registered;
    std::filesystem::path directory;
};

ClassState<ResourcesState>& State() {
    static ClassState<ResourcesState> state{};
    return state;
}

constexpr const char* kNotFound = "is not among the packaged resources";

// True when `path` resolves (links followed) to a place inside `root`.
bool Inside(const std::filesystem::path& root, const std::filesystem::path& path) {
    std::error_code ec;
    auto realRoot = std::filesystem::canonical(root, ec);
    if (ec) return false;
    auto realPath = std::filesystem::canonical(path, ec);
    if (ec) return false;
    auto r = realRoot.begin();
    auto p = realPath.begin();
    for (; r != realRoot.end(); ++r, ++p) {
        // Compares whole path components, so /data/res2 is not inside /data/res, which a plain
        // text prefix test would accept.
        if (p == realPath.end() || *r != *p) return false;
    }
    return true;
}

ResourceText ReadFile(const std::filesystem::path& path) {
    std::error_code ec;
    auto size = std::filesystem::file_size(path, ec);
    if (ec) return {std::nullopt, "could not be read (" + ec.message() + ")"};
    // Tested before the file is opened, so an oversized one is never loaded; exactly 16777216
    // bytes still pass.
    if (size > Resources::MaxTextBytes)
        return {std::nullopt, "is too large: " + std::to_string(size) + " bytes, at most " +
                                  std::to_string(Resources::MaxTextBytes) + " are read"};
    std::ifstream in(path, std::ios::binary);
    if (!in) return {std::nullopt, "could not be opened"};
    std::ostringstream body;
    body << in.rdbuf();
    return {body.str(), {}};
}

}  // namespace

bool Resources::IsValidName(std::string_view name) {
    if (name.empty() || name.front() == '/') return false;
    std::size_t start = 0;
    // The <= matters for a trailing slash: "a/" has size 2, start becomes 2, and the extra round
    // finds an empty part and refuses it.
    while (start <= name.size()) {
        auto end = name.find('/', start);
        if (end == std::string_view::npos) end = name.size();
        std::string_view part = name.substr(start, end - start);
        if (part.empty() || part == "." || part == "..") return false;
        for (char c : part) {
            // Without the cast, UTF-8 bytes above 0x7f would be negative where char is signed and
            // count as control characters.
            if (c == '\\' || c == ':' || static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return false;
        }
        start = end + 1;
    }
    return true;
}

std::optional<std::string> Resources::LoadText(std::string_view name) {
    ResourceText read = Read(name);
    if (!read.text) {
        // A missing resource is often expected (tests, optional documents); the others are faults.
        if (read.problem == kNotFound)
            Log::Info("Resources: no text resource " + Quoted(name));
        else
            Log::Warning("Resources: " + Quoted(name) + " " + read.problem);
    }
    return std::move(read.text);
}

ResourceText Resources::Read(std::string_view name) {
    if (!IsValidName(name)) return {std::nullopt, "is refused as a name: it must stay inside the resources folder"};
    auto& registered = State()->registered;
    if (auto it = registered.find(name); it != registered.end()) return {it->second, {}};

    auto root = Directory();
    // The first regular file decides: if it is refused or too large, the remaining extensions are
    // not tried.
    for (const char* ext : {"", ".json", ".txt"}) {
        auto path = root / (std::string(name) + ext);
        std::error_code ec;
        if (!std::filesystem::is_regular_file(path, ec)) continue;
        if (!Inside(root, path)) return {std::nullopt, "leads outside the resources folder, not read"};
        return ReadFile(path);
    }
    return {std::nullopt, kNotFound};
}

void Resources::Register(std::string_view name, std::string text) {
    State()->registered[std::string(name)] = std::move(text);
}

void Resources::Unregister(std::string_view name) {
    auto& registered = State()->registered;
    if (auto it = registered.find(name); it != registered.end()) registered.erase(it);
}

std::filesystem::path Resources::Directory() {
    // An empty stored path means no override.
    if (!State()->directory.empty()) return State()->directory;
    const auto& fromSettings = Settings::Current().resourcesDir;
    if (!fromSettings.empty()) return fromSettings;
    return SQUAD_RESOURCES_DIR;
}

void Resources::SetDirectory(const std::filesystem::path& dir) { State()->directory = dir; }

}  // namespace engine
