// Numbers as the kit's texts and log lines show them: whole values without a decimal point,
// others with the few digits they need ("100", "92.5").
#pragma once

#include <cmath>
#include <cstdio>
#include <string>

namespace engine::fps::detail {

inline std::string FormatNumber(float v) {
    if (!std::isfinite(v)) return "0";
    char buf[32];
    if (std::fabs(v - std::round(v)) < 1e-4f && std::fabs(v) < 1e9f)
        std::snprintf(buf, sizeof buf, "%lld", static_cast<long long>(std::llround(v)));
    else
        std::snprintf(buf, sizeof buf, "%.7g", static_cast<double>(v));
    return buf;
}

}  // namespace engine::fps::detail
