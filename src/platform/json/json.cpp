// SAX-built JSON values with depth and size limits (see json.h for why).
#include "platform/json/json.h"

#include <charconv>
#include <cmath>
#include <exception>
#include <vector>

namespace engine {
namespace {

// Builds the value as the parser reports it, refusing to go deeper than the limit so a
// hostile document never becomes a value that the library cannot tear down safely.
class LimitedBuilder {
public:
    using number_integer_t = Json::number_integer_t;
    using number_unsigned_t = Json::number_unsigned_t;
    using number_float_t = Json::number_float_t;
    using string_t = Json::string_t;
    using binary_t = Json::binary_t;

    // maxDepth counts open arrays and objects, so it must be at least 1 for a container to be
    // accepted at all; ParseJson raises smaller limits to 1.
    explicit LimitedBuilder(int maxDepth) : maxDepth_(maxDepth) {}

    bool null() { return add(Json(nullptr)) != nullptr; }
    bool boolean(bool v) { return add(Json(v)) != nullptr; }
    bool number_integer(number_integer_t v) { return add(Json(v)) != nullptr; }
    bool number_unsigned(number_unsigned_t v) { return add(Json(v)) != nullptr; }
    // The number's source text is passed along so that the message can show it. A non-finite value
    // is refused because JSON cannot write one: dump() would turn it into null.
    bool number_float(number_float_t v, const string_t& text) {
        if (!std::isfinite(v)) {
            error_ = "number out of range: " + text;
            return false;
        }
        return add(Json(v)) != nullptr;
    }
    bool string(string_t& v) { return add(Json(std::move(v))) != nullptr; }
    bool binary(binary_t&) {
        error_ = "binary values are not JSON";
        return false;
    }
    bool start_object(std::size_t) { return open(Json::object()); }
    // Only remembers the name; add() reads key_ when the value arrives. One key_ serves every
    // depth, because a container is attached under its name before a key inside it overwrites
    // key_.
    bool key(string_t& k) {
        key_ = std::move(k);
        return true;
    }
    bool end_object() { return close(); }
    bool start_array(std::size_t) { return open(Json::array()); }
    bool end_array() { return close(); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& ex) {
        std::string what = ex.what();
        // Drop the library's "[json.exception.parse_error.101] " prefix; the rest names the place.
        if (auto pos = what.find("] "); what.rfind("[json.exception", 0) == 0 && pos != std::string::npos) {
            what.erase(0, pos + 2);
        }
        error_ = what;
        return false;
    }

    Json& root() { return root_; }
    const std::string& error() const { return error_; }

private:
    // Puts a value where the parser currently stands: as the root when no container is open, at
    // the end of an open array, or under key_ in an open object. It returns the address where the
    // value now lives, which is never null, so open() can push it and the scalar handlers can turn
    // it into "go on".
    Json* add(Json value) {
        if (stack_.empty()) {
            root_ = std::move(value);
            return &root_;
        }
        Json& top = *stack_.back();
        if (top.is_array()) {
            top.push_back(std::move(value));
            return &top.back();
        }
        // A repeated key finds its existing slot, so the last value wins but keeps the first one's
        // place: {"a":1,"b":2,"a":3} becomes a = 3, b = 2.
        Json& slot = top[key_];
        slot = std::move(value);
        return &slot;
    }
    bool open(Json container) {
        // The stack holds the containers already open, and the test comes before the new one is
        // added: with a limit of 2, [[1]] passes and the third bracket of [[[1]]] is refused.
        if (static_cast<int>(stack_.size()) >= maxDepth_) {
            error_ = "nesting deeper than " + std::to_string(maxDepth_) + " levels";
            return false;
        }
        Json* slot = add(std::move(container));
        // The pointer holds while the container is open, because values are added to the innermost
        // container only. Its parent cannot grow, and so move it, until close() has popped it.
        stack_.push_back(slot);
        return true;
    }
    bool close() {
        stack_.pop_back();
        return true;
    }

    int maxDepth_;
    Json root_;
    // Open containers from outermost to innermost, pointing into the tree under root_; copying or
    // moving the builder during a parse would leave them pointing at the old tree.
    std::vector<Json*> stack_;
    std::string key_;
    std::string error_;
};

// First step of the typed readers below. The result points into `object`, so it is good only while
// that value lives unchanged. `error` may be null and is written only on failure: after a success
// it still holds whatever was there before.
const Json* Field(const Json& object, std::string_view key, std::string* error) {
    if (!object.is_object()) {
        if (error) *error = "expected an object, found " + std::string(JsonKindName(object));
        return nullptr;
    }
    auto it = object.find(std::string(key));
    if (it == object.end()) {
        if (error) *error = "missing key " + Quoted(key);
        return nullptr;
    }
    return &*it;
}

void WrongKind(std::string_view key, const char* wanted, const Json& found, std::string* error) {
    if (error) *error = "key " + Quoted(key) + ": expected " + wanted + ", found " + JsonKindName(found);
}

}  // namespace

namespace {

// Length of the UTF-8 sequence at text[i], or 0 when it is not one (overlong forms,
// surrogates and code points past U+10FFFF included).
std::size_t Utf8Length(std::string_view text, std::size_t i) {
    // Plain char may be signed, which would make bytes from 0x80 up negative and break the
    // comparisons below.
    const auto b = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char c = b(i);
    // The lead byte gives the length; a stray continuation byte such as 0x80 fits no pattern and
    // gives 0. The caller must pass an i inside the text.
    std::size_t n = c < 0x80 ? 1 : (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 0;
    if (n == 0 || i + n > text.size()) return 0;
    // The lead byte's payload bits start the code point and each following byte adds six more: E2
    // 82 AC goes 0x2, 0x82, 0x20AC, a sequence of length 3.
    std::uint32_t cp = n == 1 ? c : n == 2 ? (c & 0x1F) : n == 3 ? (c & 0x0F) : (c & 0x07);
    for (std::size_t k = 1; k < n; ++k) {
        if ((b(i + k) & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (b(i + k) & 0x3F);
    }
    // The smallest code point that needs n bytes, indexed by n. C0 80 decodes to 0, below the 0x80
    // required for two bytes, so it is refused as overlong.
    static constexpr std::uint32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < kLeast[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return n;
}

}  // namespace

namespace {

// Copies well-formed characters whole and escapes the rest. `quoting` adds the double quote and
// the backslash to what is escaped; without it both pass through unchanged.
void AppendEscaped(std::string& out, std::string_view text, bool quoting) {
    static constexpr char kHex[] = "0123456789abcdef";
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        const std::size_t n = Utf8Length(text, i);
        if (n == 0 || c < 0x20 || c == 0x7F) {
            switch (c) {
                case '\n': out += "\\n"; break;
                case '\r': out += "\\r"; break;
                case '\t': out += "\\t"; break;
                default: out += {'\\', 'x', kHex[c >> 4], kHex[c & 15]};
            }
            // Moves on by one byte even when the lead byte promised more, so a good character
            // right after a bad byte survives: FF 41 gives \xff and then A.
            ++i;
            continue;
        }
        if (n == 2 && c == 0xC2 && static_cast<unsigned char>(text[i + 1]) < 0xA0) {
            // U+0080..U+009F: the C1 controls, which terminals obey as well.
            const auto low = static_cast<unsigned char>(text[i + 1]);
            // The lead byte C2 contributes exactly 0x80, so the second byte equals the code point:
            // C2 85 is U+0085.
            out += {'\\', 'u', '0', '0', kHex[low >> 4], kHex[low & 15]};
        } else if (quoting && (c == '"' || c == '\\')) {
            out += {'\\', static_cast<char>(c)};
        } else {
            out.append(text.substr(i, n));
        }
        i += n;
    }
}

}  // namespace

std::string Quoted(std::string_view text) {
    std::string out = "\"";
    AppendEscaped(out, text, true);
    return out + "\"";
}

std::string ForTerminal(std::string_view text) {
    std::string out;
    AppendEscaped(out, text, false);
    return out;
}

Json JsonFloat(float value) {
    if (!std::isfinite(value)) return Json(nullptr);
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    double d = 0;
    // Reading the short decimal back as a double gives the double nearest to that text, which then
    // prints just as short; widening the float directly would carry its rounding error into the
    // document.
    std::from_chars(buf, end, d);
    return Json(d);
}

bool IsUtf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t n = Utf8Length(text, i);
        if (n == 0) return false;
        i += n;
    }
    return true;
}

JsonParseResult ParseJson(std::string_view text, JsonLimits limits) {
    JsonParseResult result;
    if (text.size() > limits.maxBytes) {
        result.error = "document of " + std::to_string(text.size()) + " bytes exceeds the limit of " +
                       std::to_string(limits.maxBytes) + " bytes";
        return result;
    }
    // The parser would take a NUL byte for the end of the document and ignore what follows.
    if (auto nul = text.find('\0'); nul != std::string_view::npos) {
        result.error = "a NUL byte at offset " + std::to_string(nul) + " (a document is text)";
        return result;
    }
    try {
        LimitedBuilder builder(limits.maxDepth < 1 ? 1 : limits.maxDepth);
        // False comes back for a syntax error, for text after the end of the document and when a
        // handler refuses. The half-built root then goes away with the builder and `value` stays
        // empty, which is what ok() tests.
        bool ok = Json::sax_parse(text.begin(), text.end(), &builder);
        if (ok) {
            result.value = std::move(builder.root());
        } else {
            result.error = builder.error().empty() ? "not valid JSON" : builder.error();
        }
    } catch (const std::exception& ex) {
        // Only allocation failures can get here; report them like any other refusal.
        result.value.reset();
        result.error = std::string("could not read the document: ") + ex.what();
    }
    return result;
}

const char* JsonKindName(const Json& value) {
    switch (value.type()) {
        case Json::value_t::object: return "object";
        case Json::value_t::array: return "array";
        case Json::value_t::string: return "string";
        case Json::value_t::boolean: return "boolean";
        case Json::value_t::number_integer:
        // The parser stores non-negative integers as unsigned and negative ones as signed; a
        // reader of the message needs no such distinction. 3.0 is a float and so a "number".
        case Json::value_t::number_unsigned: return "integer";
        case Json::value_t::number_float: return "number";
        case Json::value_t::null: return "null";
        default: return "unsupported value";
    }
}

// A key that is present with the value null counts as the wrong kind, not as missing: "expected a
// string, found null".
std::optional<std::string> JsonGetString(const Json& object, std::string_view key, std::string* error) {
    const Json* v = Field(object, key, error);
    if (!v) return std::nullopt;
    if (!v->is_string()) {
        WrongKind(key, "a string", *v, error);
        return std::nullopt;
    }
    return v->get<std::string>();
}

std::optional<std::int64_t> JsonGetInt(const Json& object, std::string_view key, std::string* error) {
    const Json* v = Field(object, key, error);
    if (!v) return std::nullopt;
    // Unsigned values are tested first because is_number_integer() is true for them too, and
    // reading a large one as int64 would wrap: 9223372036854775808 is refused here instead of
    // turning negative.
    if (v->is_number_unsigned()) {
        auto u = v->get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(INT64_MAX)) {
            if (error) *error = "key " + Quoted(key) + ": integer out of range";
            return std::nullopt;
        }
        return static_cast<std::int64_t>(u);
    }
    if (!v->is_number_integer()) {
        WrongKind(key, "an integer", *v, error);
        return std::nullopt;
    }
    return v->get<std::int64_t>();
}

// Takes integers as well as floats. Integers beyond 2^53 may be rounded: 9007199254740993 reads as
// 9007199254740992.
std::optional<double> JsonGetNumber(const Json& object, std::string_view key, std::string* error) {
    const Json* v = Field(object, key, error);
    if (!v) return std::nullopt;
    if (!v->is_number()) {
        WrongKind(key, "a number", *v, error);
        return std::nullopt;
    }
    return v->get<double>();
}

std::optional<bool> JsonGetBool(const Json& object, std::string_view key, std::string* error) {
    const Json* v = Field(object, key, error);
    if (!v) return std::nullopt;
    // No conversion from numbers or strings: 1 and "true" are both refused.
    if (!v->is_boolean()) {
        WrongKind(key, "a boolean", *v, error);
        return std::nullopt;
    }
    return v->get<bool>();
}

}  // namespace engine
