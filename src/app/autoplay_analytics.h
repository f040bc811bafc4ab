// What autoplay reports of the analytics: how many events the run recorded and the ten names
// recorded most often (ties by name), read from the analytics SDK before the run ends.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/json/json.h"

namespace squad {

struct AutoplayEvents {
    std::uint64_t recorded = 0;
    std::vector<std::pair<std::string, std::uint64_t>> top;  // most often first
};

AutoplayEvents TakeAutoplayEvents(std::size_t top = 10);
std::string AutoplayEventsText(const AutoplayEvents& events);  // one line, ending in '\n'
engine::Json AutoplayEventsJson(const AutoplayEvents& events);

}  // namespace squad
