// Outside JSON: refusal of deep and oversize documents, order kept, typed reads.
#include <gtest/gtest.h>

#include "platform/json/json.h"

namespace engine {
namespace {

// The depth is the number of arrays open at the same time: Nested(2) is "[[]]", with the innermost
// array empty.
std::string Nested(int depth) { return std::string(depth, '[') + std::string(depth, ']'); }

TEST(ParseJson, KeepsDocumentOrderAndValues) {
    // The text is already in the compact form that dump() writes, so the round trip can be
    // compared as a plain string. The last number is 2^64 - 1, which would lose digits if it were
    // kept as a double.
    const std::string text =
        R"({"zeta":1,"alpha":[true,null,1.5,"x",-7],"mid":{"b":2,"a":{}},"big":18446744073709551615})";
    auto result = ParseJson(text);
    ASSERT_TRUE(result.ok()) << result.error;
    EXPECT_EQ(result.value->dump(), text);
    std::vector<std::string> keys;
    for (const auto& [k, v] : result.value->items()) keys.push_back(k);
    EXPECT_EQ(keys, (std::vector<std::string>{"zeta", "alpha", "mid", "big"}));
}

TEST(ParseJson, DuplicateKeyKeepsLastValueInFirstPlace) {
    auto result = ParseJson(R"({"a":1,"b":2,"a":3})");
    ASSERT_TRUE(result.ok());
    EXPECT_EQ(result.value->dump(), R"({"a":3,"b":2})");
}

TEST(ParseJson, RefusesWhatItMustAndNamesTheProblem) {
    struct Case {
        std::string name;
        std::string text;
        JsonLimits limits;
        std::string errorPart;
    };
    // The two numbers in a limit are the depth, then the bytes. Nested(200000) is 400,000 bytes,
    // under its limit of 1,048,576, so depth is what stops it. In the syntax error the closing
    // brace is the eighth character, hence column 8. The text with a NUL passes its length of 10,
    // because a plain literal would end at the NUL.
    const std::vector<Case> cases = {
        {"arrays one past the depth limit", Nested(65), {}, "nesting deeper than 64"},
        {"objects past a small limit", R"({"a":{"b":{"c":1}}})", {2, 1024}, "nesting deeper than 2"},
        {"a hostile depth", Nested(200000), {64, 1 << 20}, "nesting deeper than 64"},
        {"body over the size limit", R"({"a":"0123456789"})", {64, 10}, "exceeds the limit of 10 bytes"},
        {"syntax error with place", "{\"a\":1,}", {}, "line 1, column 8"},
        {"trailing garbage", "{} x", {}, "syntax error"},
        {"empty text", "", {}, "unexpected end of input"},
        {"number beyond double", "[1e400]", {}, "number overflow"},
        {"invalid UTF-8 in a string", "[\"\xff\"]", {}, "invalid string"},
        {"a NUL after the document", std::string("{}\0{\"a\":1}", 10), {}, "a NUL byte at offset 2"},
    };
    for (const auto& c : cases) {
        auto result = ParseJson(c.text, c.limits);
        EXPECT_FALSE(result.ok()) << c.name;
        // Only a part of the message is compared, so the rest of its wording may change without
        // breaking a case.
        EXPECT_NE(result.error.find(c.errorPart), std::string::npos) << c.name << ": " << result.error;
    }
}

// Together with the 65-deep case above, this pins the limit from both sides: 64 is accepted, 65 is
// refused.
TEST(ParseJson, AcceptsExactlyTheDepthLimit) {
    auto result = ParseJson(Nested(64));
    ASSERT_TRUE(result.ok()) << result.error;
    EXPECT_EQ(result.value->dump(), Nested(64));
}

TEST(JsonGet, TypedReadsNameKeyAndKind) {
    auto doc = *ParseJson(R"({"s":"t","i":5,"u":4294967296,"f":2.5,"b":true,"n":null})").value;
    std::string err;
    EXPECT_EQ(JsonGetString(doc, "s", &err), "t");
    // The value is 2^32, so a read that went through 32 bits would not return it. The next check
    // shows that an integer is accepted where a number is asked for; the table below shows that
    // 2.5 is not accepted as an integer.
    EXPECT_EQ(JsonGetInt(doc, "u", &err), 4294967296LL);
    EXPECT_EQ(JsonGetNumber(doc, "i", &err), 5.0);
    EXPECT_EQ(JsonGetBool(doc, "b", &err), true);

    struct Case {
        // The read is kept as a function because all of them write to the same err: run while the
        // table is built, each would overwrite the text of the one before.
        std::function<bool()> read;
        std::string error;
    };
    const std::vector<Case> cases = {
        {[&] { return JsonGetString(doc, "i", &err).has_value(); }, "key \"i\": expected a string, found integer"},
        {[&] { return JsonGetInt(doc, "f", &err).has_value(); }, "key \"f\": expected an integer, found number"},
        {[&] { return JsonGetBool(doc, "n", &err).has_value(); }, "key \"n\": expected a boolean, found null"},
        {[&] { return JsonGetNumber(doc, "s", &err).has_value(); }, "key \"s\": expected a number, found string"},
        {[&] { return JsonGetString(doc, "missing", &err).has_value(); }, "missing key \"missing\""},
        {[&] { return JsonGetInt(Json::array(), "x", &err).has_value(); }, "expected an object, found array"},
    };
    for (const auto& c : cases) {
        // Without this, a read that failed silently could be judged by the text left from the case
        // before.
        err.clear();
        EXPECT_FALSE(c.read()) << c.error;
        EXPECT_EQ(err, c.error);
    }
}

}  // namespace
}  // namespace engine

TEST(Quoted, EscapesWhatATerminalWouldObey) {
    const std::pair<std::string, std::string> cases[] = {
        {"StartBtn", "\"StartBtn\""},
        {"Desert Outpost \xc3\xa9", "\"Desert Outpost \xc3\xa9\""},  // UTF-8 letters stay
        {"a\x1b[2Jb", "\"a\\x1b[2Jb\""},                             // ESC
        {"line\nnext\ttab\r", "\"line\\nnext\\ttab\\r\""},
        {std::string("n\0ul", 4), "\"n\\x00ul\""},
        {"del\x7f", "\"del\\x7f\""},
        {"csi\xc2\x9b", "\"csi\\u009b\""},  // the C1 control CSI
        {"bad\xff\xc3", "\"bad\\xff\\xc3\""},
        {"overlong\xc0\xaf", "\"overlong\\xc0\\xaf\""},
        {"say \"hi\" \\o/", "\"say \\\"hi\\\" \\\\o/\""},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(engine::Quoted(in), out);
    EXPECT_TRUE(engine::IsUtf8("plain \xe2\x82\xac"));
    EXPECT_FALSE(engine::IsUtf8("\xed\xa0\x80"));  // a surrogate
}
