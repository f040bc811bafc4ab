// The typed-store rules, checked against both stores, and the PlayerPrefs facade.
#include "platform/prefs/prefs_store.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <functional>
#include <memory>

#include "platform/core/class_state.h"
#include "platform/prefs/sqlite_prefs_store.h"
#include "prefs_test_dir.h"

namespace engine {
namespace {

// Lets the same rules run against each store. The opener gets the test's folder; the memory store
// ignores it.
struct StoreKind {
    const char* name;
    std::function<std::shared_ptr<PrefsStore>(const std::filesystem::path&)> open;
};
void PrintTo(const StoreKind& c, std::ostream* os) { *os << c.name; }

class TypedStoreTest : public ::testing::TestWithParam<StoreKind> {
protected:
    PrefsTestDir dir;
    // Declared after dir on purpose: the store needs the path when it opens, and it is released
    // before the folder is removed.
    std::shared_ptr<PrefsStore> store = GetParam().open(dir.path());
};

TEST_P(TypedStoreTest, ReadsGetTheStoredValueOnlyForTheStoredType) {
    PrefsStore& s = *store;
    s.SetInt("Cash", 1200);
    s.SetFloat("touchsmooths", 1.25f);
    s.SetString("InfiniteMode", "No");
    s.SetString("Blank", "");

    struct Case {
        const char* key;
        int asInt;
        float asFloat;
        const char* asString;
        bool has;
    };
    // Defaults passed below: int 7, float 0.4, string " ".
    const Case cases[] = {
        {"Cash", 1200, 0.4f, " ", true},       {"cash", 7, 0.4f, " ", false},  // keys are case-sensitive
        {"touchsmooths", 7, 1.25f, " ", true}, {"InfiniteMode", 7, 0.4f, "No", true},
        {"Blank", 7, 0.4f, "", true},  // an empty text is a value, not an absent key
        {"Missing", 7, 0.4f, " ", false},
    };
    // Reading with the wrong type must give the caller's default and not a conversion; HasKey in
    // contrast looks at the key alone, whatever its type.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(s.GetInt(c.key, 7), c.asInt);
        EXPECT_EQ(s.GetFloat(c.key, 0.4f), c.asFloat);
        EXPECT_EQ(s.GetString(c.key, " "), c.asString);
        EXPECT_EQ(s.HasKey(c.key), c.has);
    }
    EXPECT_EQ(s.GetInt("Missing"), 0);
    EXPECT_EQ(s.GetFloat("Missing"), 0.0f);
    EXPECT_EQ(s.GetString("Missing"), "");
}

TEST_P(TypedStoreTest, SetWithAnotherTypeReplacesTypeAndValue) {
    PrefsStore& s = *store;
    s.SetInt("k", 0);
    s.SetFloat("k", 0.0f);  // same bits as the int, still a new type
    EXPECT_EQ(s.GetInt("k", -1), -1);
    EXPECT_EQ(s.GetFloat("k", 9.0f), 0.0f);
    s.SetString("k", "5");
    // The text "5" is not parsed into a number, so both numeric reads fall back to their defaults.
    EXPECT_EQ(s.GetFloat("k", 9.0f), 9.0f);
    EXPECT_EQ(s.GetInt("k", -1), -1);
    s.SetInt("k", 5);
    EXPECT_EQ(s.GetString("k", "d"), "d");
    EXPECT_EQ(s.GetInt("k"), 5);
}

TEST_P(TypedStoreTest, DeletesAndSortedKeys) {
    PrefsStore& s = *store;
    s.SetInt("b", 1);
    s.SetInt("B", 2);
    s.SetString("a", "x");
    s.SetFloat("c", 1.0f);
    // Sorted by byte value, so the capital B comes before the small letters and stays a key apart
    // from "b".
    EXPECT_EQ(s.Keys(), (std::vector<std::string>{"B", "a", "b", "c"}));
    s.DeleteKey("b");
    // Deleting an absent key is allowed and leaves the others alone.
    s.DeleteKey("never-there");
    EXPECT_FALSE(s.HasKey("b"));
    EXPECT_EQ(s.GetInt("B"), 2);
    s.DeleteAll();
    EXPECT_TRUE(s.Keys().empty());
    EXPECT_FALSE(s.HasKey("a"));
    s.SetInt("b", 3);  // the store is usable after being cleared
    EXPECT_EQ(s.GetInt("b"), 3);
}

TEST_P(TypedStoreTest, ExtremeValuesAreStoredUnchanged) {
    PrefsStore& s = *store;
    s.SetInt("min", INT_MIN);
    s.SetInt("max", INT_MAX);
    s.SetFloat("negzero", -0.0f);
    s.SetFloat("inf", -INFINITY);
    s.SetFloat("tiny", 1e-45f);
    s.SetFloat("nan", NAN);
    // The length is given explicitly because the text has a zero byte inside; built from the
    // literal alone it would end after "a".
    s.SetString("bytes", std::string("a\0b\xc3\xa9", 5));
    EXPECT_EQ(s.GetInt("min"), INT_MIN);
    EXPECT_EQ(s.GetInt("max"), INT_MAX);
    // -0.0f == 0.0f is true, so only the sign bit shows whether the value was kept. NaN needs
    // isnan below for a similar reason: it does not equal itself.
    EXPECT_TRUE(std::signbit(s.GetFloat("negzero")));
    EXPECT_EQ(s.GetFloat("inf"), -INFINITY);
    EXPECT_EQ(s.GetFloat("tiny"), 1e-45f);
    EXPECT_TRUE(std::isnan(s.GetFloat("nan")));
    EXPECT_EQ(s.GetString("bytes"), std::string("a\0b\xc3\xa9", 5));
}

INSTANTIATE_TEST_SUITE_P(
    Stores, TypedStoreTest,
    ::testing::Values(StoreKind{"Memory",
                                [](const std::filesystem::path&) { return std::make_shared<MemoryPrefsStore>(); }},
                      StoreKind{"Sqlite", [](const std::filesystem::path& dir) { return OpenPrefsStore(dir); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PlayerPrefsTest, UsesAFreshMemoryStoreEachRunUntilOneIsSet) {
    // Starts from clean class state, so a store left by an earlier test cannot answer here.
    ClassStateRegistry::ResetAll();
    PlayerPrefs::SetInt("Cash", 10);
    EXPECT_NE(dynamic_cast<MemoryPrefsStore*>(&PlayerPrefs::Store()), nullptr);
    EXPECT_EQ(PlayerPrefs::GetInt("Cash"), 10);

    ClassStateRegistry::ResetAll();
    // The reset dropped the first store along with its value, and the next use made a new one.
    EXPECT_FALSE(PlayerPrefs::HasKey("Cash"));

    auto mine = std::make_shared<MemoryPrefsStore>();
    mine->SetString("InfiniteMode", "Yes");
    PlayerPrefs::SetStore(mine);
    EXPECT_EQ(PlayerPrefs::GetString("InfiniteMode"), "Yes");
    PlayerPrefs::SetFloat("touchsmooths", 0.9f);
    // Read through the test's own pointer, which proves that the facade writes into the given
    // store and not into a copy.
    EXPECT_EQ(mine->GetFloat("touchsmooths"), 0.9f);
    PlayerPrefs::DeleteAll();
    EXPECT_TRUE(mine->Keys().empty());
    // Detaches the test's store again, so that tests run later in this process start with a fresh
    // one.
    ClassStateRegistry::ResetAll();
}

}  // namespace
}  // namespace engine
