// Percent-encoding for the parts of an address that carry outside text (a query value, a
// file path in a file: address): letters, digits and "-._~" stay, as do the characters in
// `alsoKept`; every other byte becomes %XX.
#pragma once

#include <cctype>
#include <string>
#include <string_view>

namespace engine {

inline std::string PercentEncoded(std::string_view text, std::string_view alsoKept = {}) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
        const bool kept = std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~' ||
                          alsoKept.find(static_cast<char>(c)) != std::string_view::npos;
        if (kept) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

}  // namespace engine
