// The content reader: every refusal reads "file: entry: problem" with the entry as a path
// and numbers as written, and a file that cannot be read says why.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "platform/resources/resources.h"
#include "scenes/content/content_reader.h"
#include "support/runtime_fixture.h"

namespace {

using engine::Json;

// Exercises ContentReader directly, without the game's own content kinds. Refusal parses a
// document and runs one read on it, turning the thrown ContentError into its message, and the
// table compares these messages. Further tests cover fallbacks for absent values and CatchContent,
// which hands a refusal back as a result instead of an exception. The last part uses a fixture
// with a temporary resource directory to check how files are loaded by size and presence.
std::string Refusal(const std::function<void(const ContentReader&, const Json&)>& read, const char* doc) {
    const ContentReader r("f.json");
    try {
        // Parsing happens inside the try, so a document that is broken or not an object is
        // reported the same way as a bad value; the first two cases need no read of their own.
        read(r, r.Document(doc));
    } catch (const engine::ContentError& e) {
        return e.message;
    }
    // No expected message starts with this word, so a read that wrongly succeeds fails its case.
    return "accepted";
}

TEST(ContentReader, RefusalsNameTheFileTheEntryAndTheProblem) {
    using R = const ContentReader&;
    using J = const Json&;
    struct Case {
        const char* doc;
        std::function<void(R, J)> read;
        const char* message;
    };
    // The number cases check both range and spelling. 18446744073709551615 is the largest unsigned
    // 64-bit value and does not fit a signed one, so the message must show it as written and not
    // wrapped to -1. In the 250000 case a fallback of 1.0 is given, yet the present value is still
    // held to 0..100000.
    const Case cases[] = {
        {"[1]", [](R, J) {}, "f.json: document: expected an object, found array"},
        {"{", [](R, J) {}, "f.json: document: "},
        {R"({"a": {}})", [](R r, J d) { r.Int(r.Object(d, "a", "document"), "n", "a", 0, 9); }, "f.json: a.n: missing"},
        {R"({"a": {"n": 1.5}})", [](R r, J d) { r.Int(r.Object(d, "a", "document"), "n", "a", 0, 9); },
         "f.json: a.n: expected an integer, found number"},
        {R"({"n": 12})", [](R r, J d) { r.Int(d, "n", "document", 0, 9); }, "f.json: n: 12 is outside 0..9"},
        {R"({"n": 18446744073709551615})", [](R r, J d) { r.Int(d, "n", "document", 0, 9); },
         "f.json: n: 18446744073709551615 is outside 0..9"},
        {R"({"x": 0.005})", [](R r, J d) { r.Number(d, "x", "document", 0.01, 600); },
         "f.json: x: 0.005 is outside 0.01..600"},
        {R"({"x": 250000})", [](R r, J d) { r.Number(d, "x", "document", 0, 100000, 1.0); },
         "f.json: x: 250000 is outside 0..100000"},
        {R"({"x": "2"})", [](R r, J d) { r.Number(d, "x", "document", 0, 9); },
         "f.json: x: expected a number, found string"},
        {R"({"l": []})", [](R r, J d) { r.Array(d, "l", "document"); }, "f.json: l: is empty"},
        {R"({"l": {}})", [](R r, J d) { r.Array(d, "l", "document", ContentReader::Size::Any); },
         "f.json: l: expected an array, found object"},
        {R"({"l": [{"s": ""}]})", [](R r, J d) { r.String(r.Array(d, "l", "document")[0], "s", r.At("l", 0)); },
         "f.json: l[0].s: is empty"},
        {R"({"b": 1})", [](R r, J d) { r.Bool(d, "b", "document", false); },
         "f.json: b: expected true or false, found integer"},
        {R"({"p": [1, 2]})", [](R r, J d) { r.Point(d, "p", "document"); }, "f.json: p: expected a point [x, y, z]"},
        {R"({"p": [1, 2, 1e6]})", [](R r, J d) { r.Point(d, "p", "document"); },
         "f.json: p[2]: 1000000 is outside -100000..100000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.doc);
        const std::string message = Refusal(c.read, c.doc);
        // Tests for a prefix: rfind from position 0 can match at the start alone. The unclosed
        // brace case needs this, because its expected text stops where the detail of the parse
        // error begins.
        EXPECT_EQ(message.rfind(c.message, 0), 0u) << message;
    }
}

TEST(ContentReader, OptionalValuesFallBackOnlyWhenAbsent) {
    const ContentReader r("f.json");
    const Json doc = r.Document(R"({"n": 3, "x": 0.5, "b": true, "s": "v"})");
    // The key is present, so 3 is answered and the fallback 7 ignored; the next line asks for the
    // absent m and gets 7.
    EXPECT_EQ(r.Int(doc, "n", "document", 0, 9, 7), 3);
    EXPECT_EQ(r.Int(doc, "m", "document", 0, 9, 7), 7);
    EXPECT_EQ(r.Number(doc, "y", "document", 0, 1, 0.25), 0.25);
    EXPECT_TRUE(r.Bool(doc, "b", "document", false));
    EXPECT_EQ(r.String(doc, "t", "document", std::string("fallback")), "fallback");
    EXPECT_EQ(r.String(doc, "s", "document", std::string("fallback")), "v");
    // A present value is checked like a required one.
    EXPECT_THROW(r.Int(doc, "n", "document", 5, 9, 7), engine::ContentError);
}

TEST(ContentReader, CatchContentAnswersTheRefusal) {
    // The exception thrown inside the callback must not leave CatchContent; it comes back as a
    // result whose error holds the message.
    auto refused = CatchContent([] { return ContentReader("f.json").Document("[]"); });
    EXPECT_FALSE(refused.ok());
    EXPECT_EQ(refused.error, "f.json: document: expected an object, found array");
    auto read = CatchContent([] { return ContentReader("f.json").Document("{}"); });
    // Stops the test before records is dereferenced on a refused result.
    ASSERT_TRUE(read.ok());
    EXPECT_TRUE(read.records->is_object());
}

// Points the resource loader at a temporary directory, so that a test can write the files it wants
// loaded. The process id in the name keeps test processes running at the same time apart.
class ContentFileTest : public RuntimeFixture {
protected:
    void SetUp() override {
        RuntimeFixture::SetUp();
        dir_ = std::filesystem::temp_directory_path() / ("content_reader_test_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_ / "content");
        // Set after the base SetUp has run, so this directory is the last one chosen before the
        // test body starts.
        engine::Resources::SetDirectory(dir_);
    }
    void TearDown() override {
        std::filesystem::remove_all(dir_);
        RuntimeFixture::TearDown();
    }
    // Gives the refusal message of a load, or the word read when the text was loaded.
    std::string LoadRefusal(const char* file) {
        try {
            ContentReader(file).LoadText();
        } catch (const engine::ContentError& e) {
            return e.message;
        }
        return "read";
    }
    std::filesystem::path dir_;
};

TEST_F(ContentFileTest, AnOversizedFileIsTooLargeAndAMissingOneIsNotThere) {
    { std::ofstream(dir_ / "content/big.json") << "{}"; }
    // Sparse: the size is what is checked, before any byte is read.
    std::filesystem::resize_file(dir_ / "content/big.json", engine::Resources::MaxTextBytes + 1);
    // The file is one byte over the limit, the smallest size that must be refused, and the message
    // gives both the actual size and the limit.
    EXPECT_EQ(LoadRefusal("content/big.json"),
              "content/big.json: document: is too large: " + std::to_string(engine::Resources::MaxTextBytes + 1) +
                  " bytes, at most " + std::to_string(engine::Resources::MaxTextBytes) + " are read");
    EXPECT_EQ(LoadRefusal("content/none.json"), "content/none.json: document: is not among the packaged resources");
    // The unnamed stream is destroyed at the end of the statement, which writes the text out
    // before the load below. That load succeeding shows that the missing-file refusal above was
    // not due to a wrong directory.
    std::ofstream(dir_ / "content/small.json") << "{}";
    EXPECT_EQ(LoadRefusal("content/small.json"), "read");
}

}  // namespace
