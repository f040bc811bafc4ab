// Readable names for parameterised test cases. gtest numbers cases /0, /1... unless given a
// name generator, and prints a parameter it has no printer for as raw bytes (pointers
// included, so the listing even changes from run to run). A case struct gets a one-line
// `PrintTo` beside it that prints its label, and a generator made with TestNameOf.
#pragma once

#include <cctype>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

namespace squadtest {

// Free text as a test name: gtest takes letters, digits and '_' only, and never an empty one.
inline std::string TestNameOf(std::string_view text) {
    std::string name;
    for (char c : text) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return name.empty() ? "Empty" : name;
}

}  // namespace squadtest
