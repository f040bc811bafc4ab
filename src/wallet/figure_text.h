// Reading back the whole number a wallet label shows, for the labels that count up from it.
#pragma once

#include <optional>
#include <string>

// A label's own text, blanks trimmed, as a whole number; nothing for any other text.
std::optional<int> ParseFigure(const std::string& text);
