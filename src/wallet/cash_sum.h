// Adding an amount to a cash balance. The store holds a 32-bit balance; a sum beyond its
// range stays at the nearest end rather than wrapping, since a wrapped balance is lost cash.
// The wallet's offers, the daily prizes and the video gifts add through here.
#pragma once

#include <cstdint>
#include <limits>

inline int CashSum(int balance, int amount) {
    constexpr std::int64_t kMax = std::numeric_limits<int>::max();
    constexpr std::int64_t kMin = std::numeric_limits<int>::min();
    // Two ints summed in 64 bits cannot overflow.
    std::int64_t sum = static_cast<std::int64_t>(balance) + amount;
    return static_cast<int>(sum > kMax ? kMax : sum < kMin ? kMin : sum);
}
