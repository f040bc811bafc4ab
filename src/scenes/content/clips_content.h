// The clip list (resources/content/clips.json): the button click and every clip the sound
// manager plays by name, with their lengths.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "scenes/content/content_reader.h"

struct ClipContent {
    std::string name;
    double length = 0;
};

struct ClipsContent {
    ClipContent click;
    std::vector<ClipContent> clips;
};

inline constexpr const char* kClipsFile = "content/clips.json";

ClipsContent LoadClipsContent();
ClipsContent ParseClipsContent(std::string_view text, const std::string& file);
ContentResult<ClipsContent> ReadClipsContent(const std::string& file, std::string_view text);
