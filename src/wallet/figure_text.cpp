// Reading back a label's figure. See figure_text.h.
#include "wallet/figure_text.h"

#include <charconv>

// Trims blanks and line breaks at both ends, then accepts the rest only if from_chars reads all of
// it as an int: "1350 " gives 1350, while "12a" or a number too large for an int gives nothing.
std::optional<int> ParseFigure(const std::string& text) {
    std::size_t b = text.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return std::nullopt;
    std::size_t e = text.find_last_not_of(" \t\r\n");
    const char* first = text.data() + b;
    const char* last = text.data() + e + 1;
    int value = 0;
    auto [ptr, ec] = std::from_chars(first, last, value);
    if (ec != std::errc() || ptr != last) return std::nullopt;
    return value;
}
