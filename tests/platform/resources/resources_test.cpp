// Packaged text resources: names that could leave the folder are refused; lookup order.
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>

#include "platform/core/class_state.h"
#include "platform/core/log.h"
#include "platform/resources/resources.h"

namespace engine {
namespace {

// Each test works in a temp folder of its own, named after the process id and the running test, so
// that test processes running side by side don't share files. The resources folder sits one level
// below base_, which leaves room for a real file just outside it.
class ResourcesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // This has to run before SetDirectory, because a reset also drops the directory override.
        ClassStateRegistry::ResetAll();
        Log::ClearCapture();
        base_ =
            std::filesystem::temp_directory_path() / ("squad-resources-" + std::to_string(::getpid()) + "-" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        root_ = base_ / "resources";
        std::filesystem::create_directories(root_ / "content");
        // The file exists, so "../secret.txt" has to be refused for its name and can't pass merely
        // because nothing is there.
        Write(base_ / "secret.txt", "outside");
        Write(root_ / "AdsData.json", R"({"AllEnabled":true})");
        Write(root_ / "content" / "levels.txt", "levels");
        Write(root_ / "Exact", "exact");
        Resources::SetDirectory(root_);
    }
    void TearDown() override { std::filesystem::remove_all(base_); }

    static void Write(const std::filesystem::path& p, const std::string& text) { std::ofstream(p) << text; }

    std::filesystem::path base_, root_;
};

TEST_F(ResourcesTest, NamesThatCouldLeaveTheFolderAreRefused) {
    // The name with a NUL inside is built with an explicit length of 8, since a plain literal
    // would end at "Ads".
    const std::vector<std::string> refused = {
        "../secret.txt",
        "../secret",
        "content/../../secret.txt",
        "/etc/passwd",
        "content\\levels",
        "content//levels",
        "./AdsData",
        "content/",
        "",
        "C:secret",
        std::string("Ads\0Data", 8),
        "..",
    };
    for (const auto& name : refused) {
        // With the capture emptied for each name, the count below covers this name's two calls
        // alone: together they may log one line.
        Log::ClearCapture();
        EXPECT_FALSE(Resources::IsValidName(name)) << name;
        EXPECT_EQ(Resources::LoadText(name), std::nullopt) << name;
        ASSERT_EQ(Log::Captured().size(), 1u) << name;
        EXPECT_EQ(Log::Captured()[0].level, LogLevel::Warning);
    }
}

TEST_F(ResourcesTest, LinkOutOfTheFolderIsNotFollowed) {
    // "Linked" is an acceptable name and matches Linked.txt, so the refusal has to come from where
    // the link leads.
    std::filesystem::create_symlink(base_ / "secret.txt", root_ / "Linked.txt");
    EXPECT_EQ(Resources::LoadText("Linked"), std::nullopt);
    EXPECT_TRUE(Log::Contains("Resources: \"Linked\" leads outside the resources folder, not read"));
}

TEST_F(ResourcesTest, FindsByExactNameThenExtensionAndRegisteredTextsWin) {
    EXPECT_EQ(Resources::LoadText("AdsData"), R"({"AllEnabled":true})");
    EXPECT_EQ(Resources::LoadText("content/levels"), "levels");
    EXPECT_EQ(Resources::LoadText("Exact"), "exact");
    EXPECT_EQ(Resources::LoadText("AnalyticsData"), std::nullopt);
    EXPECT_TRUE(Log::Contains("Resources: no text resource \"AnalyticsData\""));

    // AdsData now has both a file and a registered text, while AnalyticsData has a registered text
    // only.
    Resources::Register("AdsData", "{}");
    Resources::Register("AnalyticsData", "[]");
    EXPECT_EQ(Resources::LoadText("AdsData"), "{}");
    EXPECT_EQ(Resources::LoadText("AnalyticsData"), "[]");
    Resources::Unregister("AdsData");
    EXPECT_EQ(Resources::LoadText("AdsData"), R"({"AllEnabled":true})");

    ClassStateRegistry::ResetAll();  // a new run forgets registrations and the directory override
    EXPECT_EQ(Resources::Directory(), std::filesystem::path(SQUAD_RESOURCES_DIR));
    // The reset put the compiled-in folder back. Pointing at root_ again makes the empty result
    // below show a forgotten registration, whatever that other folder holds.
    Resources::SetDirectory(root_);
    EXPECT_EQ(Resources::LoadText("AnalyticsData"), std::nullopt);
}

}  // namespace
}  // namespace engine
