// Packaged text resources read by name ("AdsData", "AnalyticsData", content data).
//
// A name is a '/'-separated path inside the resources folder, with or without its file
// extension (".json" and ".txt" are tried after the exact name). Names come from content
// and documents, so one that could leave the folder (absolute, "..", backslashes, empty
// parts) is refused, and a file reached through a link outside the folder is not read.
// Tests register in-memory resources, which win over files and vanish at the next run.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// A read that says why it found nothing: not there, refused, or too large to read.
struct ResourceText {
    std::optional<std::string> text;
    std::string problem;  // set when there is no text
};

class Resources {
public:
    static std::optional<std::string> LoadText(std::string_view name);
    static ResourceText Read(std::string_view name);

    static bool IsValidName(std::string_view name);

    static void Register(std::string_view name, std::string text);
    static void Unregister(std::string_view name);

    // The folder looked in: SetDirectory's, else the settings' resourcesDir, else the
    // folder packaged with the build.
    static std::filesystem::path Directory();
    static void SetDirectory(const std::filesystem::path& dir);  // empty path: back to the default

    static constexpr std::uintmax_t MaxTextBytes = 16 * 1024 * 1024;
};

}  // namespace engine
