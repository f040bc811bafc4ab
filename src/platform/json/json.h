// Safe reading of JSON documents that come from outside (settings files, configuration
// documents, content data).
//
// nlohmann-json has no nesting limit: a deeply nested document parses and then overflows
// the stack in dump(), copy or comparison. So every outside document goes through
// ParseJson, which refuses oversize bodies before looking at them and builds the value in
// a SAX pass that stops as soon as the nesting passes the limit. Nothing here throws.
// Values are `ordered_json` so that object keys keep their document order.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

using Json = nlohmann::ordered_json;

struct JsonLimits {
    int maxDepth = 64;                       // arrays and objects nested deeper are refused
    std::size_t maxBytes = 4 * 1024 * 1024;  // larger bodies are refused unread
};

struct JsonParseResult {
    std::optional<Json> value;  // set on success
    std::string error;          // set on failure: what is wrong and where

    bool ok() const { return value.has_value(); }
};

JsonParseResult ParseJson(std::string_view text, JsonLimits limits = {});

// An outside text in double quotes for a message: control characters (C0, DEL and C1),
// quotes, backslashes and bytes that are not UTF-8 are escaped (\n, \t, \", \\, \xNN,
// \u0085), so a message printed to a terminal can never carry its control sequences.
std::string Quoted(std::string_view text);
// The same escapes without the quotes, for a whole line bound for a terminal (the log's echo).
std::string ForTerminal(std::string_view text);
// A float as the shortest decimal that reads back as the same float (0.3f is 0.3, not
// 0.30000001192092896); null when it is not finite.
Json JsonFloat(float value);

// Whether the text is well-formed UTF-8.
bool IsUtf8(std::string_view text);

// The kind of a value as people read it: "object", "array", "string", "integer",
// "number", "boolean" or "null".
const char* JsonKindName(const Json& value);

// Typed field reads for documents checked at the border. Each returns the value, or
// nothing with `error` set to a line naming the key and the problem. A missing key is an
// error too; callers with an optional field test `contains()` first.
std::optional<std::string> JsonGetString(const Json& object, std::string_view key, std::string* error);
std::optional<std::int64_t> JsonGetInt(const Json& object, std::string_view key, std::string* error);
std::optional<double> JsonGetNumber(const Json& object, std::string_view key, std::string* error);
std::optional<bool> JsonGetBool(const Json& object, std::string_view key, std::string* error);

}  // namespace engine
