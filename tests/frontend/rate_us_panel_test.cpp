// The rating panel: stars, the store page for four and five stars, the way on to the
// complete panel, and the feedback mail built from settings it can trust.
#include <gtest/gtest.h>

#include "mission/game_stat_scene.h"
#include "platform/device/application.h"
#include "platform/settings/settings.h"
#include "support/runtime_fixture.h"

namespace {

// Builds the mission scene and opens the rating panel, so each test starts with it showing.
// `scene` is a member because `stat` and `panel` are plain pointers to what it built and must not
// outlive it.
class RateUsTest : public RuntimeFixture {
protected:
    void SetUp() override {
        stat = scene.Build();
        StepFrames(1);
        stat->RateUsPanel->SetActive(true);
        panel = scene.rateUs.get();
    }
    // A star counts as filled when its object is active, so this is the number the player sees.
    int FilledStars() const {
        int n = 0;
        for (auto& s : panel->fillStars) n += s->activeSelf() ? 1 : 0;
        return n;
    }
    GameStatScene scene;
    GameStat* stat = nullptr;
    RateUsPanelNew* panel = nullptr;
};

TEST_F(RateUsTest, OpensWithNoStarsAndUsesTheFeedbackAddressOfTheSettings) {
    EXPECT_EQ(FilledStars(), 0);
    EXPECT_EQ(panel->email, engine::Settings::Current().feedbackMail);
}

// The argument is the index of the star, counted from 0, so 3 means four stars and is the lowest
// that opens the store page.
TEST_F(RateUsTest, StarsCloseThePanelAndOnlyFourOrFiveOpenTheStore) {
    struct Case {
        int n;
        bool store;
    };
    // The order lets the count fall as well as rise: after four stars, index 0 must leave just one
    // filled, so earlier stars have to be cleared.
    for (const Case c : {Case{2, false}, Case{3, true}, Case{0, false}, Case{4, true}}) {
        SCOPED_TRACE(c.n);
        stat->RateUsPanel->SetActive(true);
        // Opened addresses pile up over the loop, so each case compares with the count just before
        // its own call.
        const auto opened = engine::Application::OpenedURLs().size();
        panel->Check_Star_Count(c.n);
        EXPECT_EQ(panel->totalStars, c.n + 1);
        EXPECT_EQ(FilledStars(), c.n + 1);
        EXPECT_TRUE(panel->yesBTN->activeSelf());
        EXPECT_FALSE(stat->RateUsPanel->activeSelf());
        EXPECT_EQ(engine::Application::OpenedURLs().size(), opened + (c.store ? 1 : 0));
        if (c.store) {
            EXPECT_EQ(engine::Application::OpenedURLs().back(),
                      engine::Settings::Current().storeSchemeUrl + engine::Application::identifier());
        }
        // The way on to the complete panel is scheduled in every case, whether or not the store
        // was opened.
        EXPECT_TRUE(stat->IsInvoking("Complete1"));
    }
    StepSeconds(2.1);
    EXPECT_TRUE(stat->CompletePanel->activeSelf());
}

// The texts go into the address unchanged: "Squad%20feedback" is already encoded and must not
// become "Squad%2520feedback".
TEST_F(RateUsTest, FeedbackMailTakesTheTextsAsTheyStandOrRefusesThem) {
    panel->email = "help@example.com";
    panel->subject = "Squad%20feedback";
    panel->body = "Hello!";
    panel->SendEmail();
    ASSERT_FALSE(engine::Application::OpenedURLs().empty());
    EXPECT_EQ(engine::Application::OpenedURLs().back(), "mailto:help@example.com?subject=Squad%20feedback&body=Hello!");

    struct Bad {
        const char* email;
        const char* subject;
        const char* body;
        const char* part;
    };
    // Each row spoils one part only: a '?' that would start the query early, an '&' that would add
    // a field, a raw space, a '%' without two hex digits, and an empty address.
    const Bad bad[] = {{"help@example.com?cc=x@y.z", "s", "b", "address"},
                       {"help@example.com", "hi&bcc=x@y.z", "b", "subject"},
                       {"help@example.com", "s", "two words", "body"},
                       {"help@example.com", "s", "bad %zz", "body"},
                       {"", "s", "b", "address"}};
    for (const auto& b : bad) {
        SCOPED_TRACE(b.part);
        const auto opened = engine::Application::OpenedURLs().size();
        panel->email = b.email;
        panel->subject = b.subject;
        panel->body = b.body;
        panel->SendEmail();
        EXPECT_EQ(engine::Application::OpenedURLs().size(), opened);
        EXPECT_FALSE(TestRun::LogLinesWith(std::string("feedback"), engine::LogLevel::Error).empty());
        // Without this, the error line of one case would satisfy the check of the next.
        engine::Log::ClearCapture();
    }
}

}  // namespace
