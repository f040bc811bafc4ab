// The one sum for values the store keeps as 32-bit integers: cash balances and stored
// counts (grenades, unlocked levels, talent levels...). A sum beyond the range stays at the
// nearest end rather than wrapping, since a wrapped balance is lost cash and a wrapped count
// is a broken stock. Credits of "Cash" go through GameConfiguration::AddCash, which uses it.
#pragma once

#include <cstdint>
#include <limits>

inline int CashSum(int balance, int amount) {
    constexpr std::int64_t kMax = std::numeric_limits<int>::max();
    constexpr std::int64_t kMin = std::numeric_limits<int>::min();
    // Two ints summed in 64 bits cannot overflow.
    const std::int64_t sum = static_cast<std::int64_t>(balance) + amount;
    return static_cast<int>(sum > kMax ? kMax : sum < kMin ? kMin : sum);
}
