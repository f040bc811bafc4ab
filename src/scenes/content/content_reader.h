// The one reader of content files (resources/content/*.json). Every content kind reads its
// document through a ContentReader, so every refusal has the same shape, "file: entry:
// problem", with entries written as paths ("environments[2].levels[0].killTarget") and
// numbers as people write them ("0.01", not "0.010000").
//
// A refusal throws engine::ContentError: the scene builds that read content run inside the
// runtime's scene load, which catches it and stops the run with the message. Callers that
// want a value instead (tools, fuzzing) use CatchContent.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "platform/core/math.h"
#include "platform/core/scene.h"
#include "platform/json/json.h"

class ContentReader {
public:
    explicit ContentReader(std::string file) : file_(std::move(file)) {}

    const std::string& file() const { return file_; }

    [[noreturn]] void Fail(std::string_view entry, std::string_view problem) const;

    // The packaged resource named after the file: a missing, refused or oversized file is
    // refused with the reason.
    std::string LoadText() const;
    // The document's text parsed with the engine's guarded parser; it must be an object.
    engine::Json Document(std::string_view text) const;

    // "entry.key" ("key" at the top of the document) and "entry[index]".
    static std::string Key(std::string_view entry, std::string_view key);
    static std::string At(std::string_view entry, std::size_t index);

    enum class Size { Any, NonEmpty };

    const engine::Json& Object(const engine::Json& value, std::string_view entry) const;
    const engine::Json& Object(const engine::Json& object, std::string_view key, std::string_view entry) const;
    const engine::Json& Array(const engine::Json& object, std::string_view key, std::string_view entry,
                              Size size = Size::NonEmpty) const;

    std::string String(const engine::Json& value, std::string_view entry, Size size = Size::NonEmpty) const;
    std::string String(const engine::Json& object, std::string_view key, std::string_view entry,
                       Size size = Size::NonEmpty) const;
    // Optional strings: `fallback` when the key is absent.
    std::string String(const engine::Json& object, std::string_view key, std::string_view entry,
                       const std::string& fallback) const;

    // A whole number in min..max: `value` itself (an array's element), or a field of `object`.
    int Int(const engine::Json& value, std::string_view entry, long long min, long long max) const;
    int Int(const engine::Json& object, std::string_view key, std::string_view entry, long long min,
            long long max) const;
    int Int(const engine::Json& object, std::string_view key, std::string_view entry, long long min, long long max,
            int fallback) const;
    double Number(const engine::Json& object, std::string_view key, std::string_view entry, double min,
                  double max) const;
    double Number(const engine::Json& object, std::string_view key, std::string_view entry, double min, double max,
                  double fallback) const;
    bool Bool(const engine::Json& object, std::string_view key, std::string_view entry, bool fallback) const;

    // The object under `key` as fractions (0..1) written into float fields of `record`, listed
    // as {"damage", &Record::damage}, ...
    template <class Record>
    void Fractions(const engine::Json& object, std::string_view key, std::string_view entry, Record& record,
                   std::initializer_list<std::pair<const char*, float Record::*>> fields) const {
        const engine::Json& fractions = Object(object, key, entry);
        const std::string at = Key(entry, key);
        for (auto [name, field] : fields) record.*field = static_cast<float>(Number(fractions, name, at, 0, 1));
    }

    // [x, y, z] of finite numbers within the coordinate range.
    engine::Vector3 Point(const engine::Json& value, std::string_view entry) const;
    engine::Vector3 Point(const engine::Json& object, std::string_view key, std::string_view entry) const;

    // The one range check: `value` within min..max (both included), else "value is outside
    // min..max". Counts of entries go through it too.
    template <class T>
    T InRange(T value, T min, T max, std::string_view entry) const {
        if (!(value >= min && value <= max))
            Fail(entry, Readable(value) + " is outside " + Readable(min) + ".." + Readable(max));
        return value;
    }
    // A count of entries that must be exactly `expected`: "expected 6 <what>, found 5".
    void ExactCount(std::size_t found, std::size_t expected, std::string_view entry, std::string_view what) const;

    // A number as people write it: integers without a point, fractions without trailing zeros.
    static std::string Readable(double value);
    static std::string Readable(long long value) { return std::to_string(value); }
    static std::string Readable(int value) { return std::to_string(value); }
    static std::string Readable(std::size_t value) { return std::to_string(value); }

private:
    const engine::Json& Field(const engine::Json& object, std::string_view key, std::string_view entry) const;

    std::string file_;
};

// The records of one content file, or the message that refused it.
template <class Records>
struct ContentResult {
    std::optional<Records> records;
    std::string error;

    bool ok() const { return records.has_value(); }
};

// Runs a content parse and hands back its records or its refusal instead of throwing.
template <class Parse>
auto CatchContent(Parse&& parse) -> ContentResult<std::invoke_result_t<Parse>> {
    try {
        return {std::forward<Parse>(parse)(), {}};
    } catch (const engine::ContentError& e) {
        return {std::nullopt, e.message};
    }
}

// The two doors to a content kind's `Parse...(text, file)`, each naming the file once so the
// messages always name the file that was read. LoadContent: the packaged file, read and
// parsed; a refusal throws (and stops the scene load). ReadContent: a text said to come from
// `file` (tools, fuzzing), handing back the records or the refusal.
template <class Parse>
auto LoadContent(const std::string& file, Parse parse) {
    return parse(ContentReader(file).LoadText(), file);
}
template <class Parse>
auto ReadContent(const std::string& file, std::string_view text, Parse parse) {
    return CatchContent([&] { return parse(text, file); });
}
