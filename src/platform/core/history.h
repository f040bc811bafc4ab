// Records that live as long as the run (calls made through a bridge, addresses opened,
// animator calls: what tests and drive read-outs look at) keep only their newest entries, so a
// run of thousands of missions holds no more than a run of ten.
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

namespace engine {

inline constexpr std::size_t kHistoryLimit = 4096;

// Appends `entry`; once the record reaches `limit` entries the older half goes at once, so
// appending stays amortised O(1) and the newest limit / 2 entries are always there.
template <class T>
void AppendToHistory(std::vector<T>& history, T entry, std::size_t limit = kHistoryLimit) {
    if (history.size() >= limit && !history.empty())
        history.erase(history.begin(), history.begin() + static_cast<std::ptrdiff_t>(history.size() / 2));
    history.push_back(std::move(entry));
}

}  // namespace engine
