// The content reader's checks and messages. See content_reader.h.
#include "scenes/content/content_reader.h"

#include <charconv>
#include <cmath>

#include "platform/resources/resources.h"

using engine::Json;

namespace {

// Reads typed values out of a JSON content file and stops at the first one that breaks a rule.
// LoadText fetches the text, Document parses it, and the typed readers then walk the tree. Readers
// that take an object and a key reach the value through Field and name it with Key, so a message
// gives the full path of the entry. Failed checks end in Fail, which throws, so callers need no
// error returns.
constexpr double kMaxCoordinate = 100000.0;

}  // namespace

// Must not return: the readers carry on after a failed check as if the value were good, for
// instance by dereferencing an empty optional or a missing key's iterator.
void ContentReader::Fail(std::string_view entry, std::string_view problem) const {
    throw engine::ContentError{file_ + ": " + std::string(entry) + ": " + std::string(problem)};
}

std::string ContentReader::LoadText() const {
    engine::ResourceText read = engine::Resources::Read(file_);
    if (!read.text) Fail("document", read.problem);
    return std::move(*read.text);
}

Json ContentReader::Document(std::string_view text) const {
    engine::JsonParseResult parsed = engine::ParseJson(text);
    if (!parsed.ok()) Fail("document", parsed.error);
    // Called only for its check: a document whose root is a list or a bare number is refused here,
    // before a reader looks up a key in it.
    Object(*parsed.value, "document");
    return std::move(*parsed.value);
}

std::string ContentReader::Key(std::string_view entry, std::string_view key) {
    // The root's own name is dropped from paths: "document" and "kit" give "kit", then "kit" and
    // "clips" give "kit.clips".
    if (entry.empty() || entry == "document") return std::string(key);
    return std::string(entry) + "." + std::string(key);
}

std::string ContentReader::At(std::string_view entry, std::size_t index) {
    return std::string(entry) + "[" + std::to_string(index) + "]";
}

const Json& ContentReader::Object(const Json& value, std::string_view entry) const {
    if (!value.is_object()) Fail(entry, std::string("expected an object, found ") + engine::JsonKindName(value));
    return value;
}

// Returns a reference into the object passed in, so that document has to outlive whatever the
// caller keeps from it.
const Json& ContentReader::Field(const Json& object, std::string_view key, std::string_view entry) const {
    Object(object, entry);
    auto it = object.find(std::string(key));
    if (it == object.end()) Fail(Key(entry, key), "missing");
    return *it;
}

const Json& ContentReader::Object(const Json& object, std::string_view key, std::string_view entry) const {
    return Object(Field(object, key, entry), Key(entry, key));
}

const Json& ContentReader::Array(const Json& object, std::string_view key, std::string_view entry, Size size) const {
    const Json& v = Field(object, key, entry);
    if (!v.is_array()) Fail(Key(entry, key), std::string("expected an array, found ") + engine::JsonKindName(v));
    // Checked after the kind, so a value of the wrong kind is reported as such and not as empty.
    if (size == Size::NonEmpty && v.empty()) Fail(Key(entry, key), "is empty");
    return v;
}

std::string ContentReader::String(const Json& value, std::string_view entry, Size size) const {
    if (!value.is_string()) Fail(entry, std::string("expected a text, found ") + engine::JsonKindName(value));
    std::string s = value.get<std::string>();
    if (size == Size::NonEmpty && s.empty()) Fail(entry, "is empty");
    return s;
}

std::string ContentReader::String(const Json& object, std::string_view key, std::string_view entry, Size size) const {
    return String(Field(object, key, entry), Key(entry, key), size);
}

std::string ContentReader::String(const Json& object, std::string_view key, std::string_view entry,
                                  const std::string& fallback) const {
    // The fallback stands in only for an absent key. One that is present with the wrong kind still
    // fails, and an empty text is returned as it is. Object comes first so that a parent of the
    // wrong kind is an error and does not pass for a missing key.
    return Object(object, entry).contains(std::string(key)) ? String(object, key, entry, Size::Any) : fallback;
}

int ContentReader::Int(const Json& v, std::string_view entry, long long min, long long max) const {
    // Unsigned values are compared as unsigned first: 18446744073709551615 read as signed would
    // turn into -1, which a range such as -5..5 would accept.
    if (v.is_number_unsigned()) {
        // Above every range a content file uses, and beyond what a signed read would keep.
        if (v.get<unsigned long long>() > static_cast<unsigned long long>(max))
            Fail(entry,
                 std::to_string(v.get<unsigned long long>()) + " is outside " + Readable(min) + ".." + Readable(max));
    } else if (!v.is_number_integer()) {
        // A number written with a fraction, such as 2.5, ends here too; it is not rounded.
        Fail(entry, std::string("expected an integer, found ") + engine::JsonKindName(v));
    }
    // The result is narrowed to int, so callers have to pass a min and max that fit an int
    // themselves.
    return static_cast<int>(InRange(v.get<long long>(), min, max, entry));
}

int ContentReader::Int(const Json& object, std::string_view key, std::string_view entry, long long min,
                       long long max) const {
    return Int(Field(object, key, entry), Key(entry, key), min, max);
}

void ContentReader::ExactCount(std::size_t found, std::size_t expected, std::string_view entry,
                               std::string_view what) const {
    if (found != expected)
        Fail(entry,
             "expected " + std::to_string(expected) + " " + std::string(what) + ", found " + std::to_string(found));
}

int ContentReader::Int(const Json& object, std::string_view key, std::string_view entry, long long min, long long max,
                       int fallback) const {
    return Object(object, entry).contains(std::string(key)) ? Int(object, key, entry, min, max) : fallback;
}

double ContentReader::Number(const Json& object, std::string_view key, std::string_view entry, double min,
                             double max) const {
    const Json& v = Field(object, key, entry);
    // Integers count as numbers here, so a length may be written 2 as well as 2.0.
    if (!v.is_number()) Fail(Key(entry, key), std::string("expected a number, found ") + engine::JsonKindName(v));
    return InRange(v.get<double>(), min, max, Key(entry, key));
}

double ContentReader::Number(const Json& object, std::string_view key, std::string_view entry, double min, double max,
                             double fallback) const {
    return Object(object, entry).contains(std::string(key)) ? Number(object, key, entry, min, max) : fallback;
}

bool ContentReader::Bool(const Json& object, std::string_view key, std::string_view entry, bool fallback) const {
    // A key that is present must hold a real boolean: 1, "true" or null fails and does not give
    // the fallback.
    if (!Object(object, entry).contains(std::string(key))) return fallback;
    const Json& v = Field(object, key, entry);
    if (!v.is_boolean()) Fail(Key(entry, key), std::string("expected true or false, found ") + engine::JsonKindName(v));
    return v.get<bool>();
}

engine::Vector3 ContentReader::Point(const Json& value, std::string_view entry) const {
    if (!value.is_array() || value.size() != 3) Fail(entry, "expected a point [x, y, z]");
    float xyz[3];
    for (std::size_t i = 0; i < 3; ++i) {
        if (!value[i].is_number()) Fail(entry, "expected a point [x, y, z] of numbers");
        // The range is checked on the double, before narrowing to float. At names the coordinate,
        // so a bad y in "spawn" is reported as "spawn[1]".
        xyz[i] = static_cast<float>(InRange(value[i].get<double>(), -kMaxCoordinate, kMaxCoordinate, At(entry, i)));
    }
    return {xyz[0], xyz[1], xyz[2]};
}

engine::Vector3 ContentReader::Point(const Json& object, std::string_view key, std::string_view entry) const {
    return Point(Field(object, key, entry), Key(entry, key));
}

// Formats the bounds in range messages: 3600 stays "3600" and 0.001 stays "0.001", where
// std::to_string would write "3600.000000" for the first.
std::string ContentReader::Readable(double value) {
    if (!std::isfinite(value)) return std::isnan(value) ? "nan" : (value > 0 ? "inf" : "-inf");
    char buf[64];
    // The shortest text that reads back as the same number, never in exponent form.
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed);
    // Fixed form can outgrow the buffer: 1e100 needs 101 digits. to_chars then reports an error
    // and leaves the buffer's contents unspecified, so the text is made by std::to_string.
    if (ec != std::errc{}) return std::to_string(value);
    return std::string(buf, end);
}
