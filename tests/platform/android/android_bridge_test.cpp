// The Android bridge stand-in: missing classes and methods are neutral, the alert plug-in
// records its messages, and every call is recorded.
#include <gtest/gtest.h>

#include "platform/android/android_bridge.h"
#include "platform/core/class_state.h"
#include "platform/core/log.h"

namespace engine {
namespace {

// Drives the static AndroidBridge through handles and method names, then reads back what it kept:
// shown messages, recorded calls and log lines. The tests cover a working alert, refused requests,
// and how long registered classes and objects last. That state is shared by the whole process, so
// the fixture resets it before each test.
class AndroidBridgeTest : public ::testing::Test {
protected:
    void SetUp() override {
        ClassStateRegistry::ResetAll();
        // Cleared after the reset, so anything logged while resetting is not counted against the
        // test.
        Log::ClearCapture();
    }
};

// What the game's alert bridge does: activity, context, new plug-in object, one call.
AndroidObjectHandle ShowAlert(const std::string& message) {
    auto activity = AndroidBridge::CurrentActivity();
    auto context = AndroidBridge::Call(activity, "getApplicationContext");
    auto popup = AndroidBridge::NewObject(NativePopupStandIn::ClassName);
    // The context must come before the message; a call with the message alone is refused, as a
    // case further down shows.
    AndroidBridge::Call(popup, "showAlertBox", {context, message});
    return popup;
}

TEST_F(AndroidBridgeTest, AlertPluginStandInShowsEachMessage) {
    auto first = ShowAlert("Rewarded video not available, Try again later.");
    auto second = ShowAlert("");
    EXPECT_NE(first, second);
    EXPECT_EQ(AndroidBridge::ClassOf(second), NativePopupStandIn::ClassName);
    // The empty message is kept as an entry of its own, not dropped.
    EXPECT_EQ(NativePopupStandIn::ShownMessages(),
              (std::vector<std::string>{"Rewarded video not available, Try again later.", ""}));

    const auto& calls = AndroidBridge::Calls();
    // Each alert leaves three records (context call, "<init>", showAlertBox), so two alerts make 6
    // and the first one fills indices 0 to 2. CurrentActivity adds none.
    ASSERT_EQ(calls.size(), 6u);
    EXPECT_EQ(calls[0].method, "getApplicationContext");
    EXPECT_EQ(calls[1].method, "<init>");
    EXPECT_EQ(calls[2].className, NativePopupStandIn::ClassName);
    EXPECT_EQ(calls[2].method, "showAlertBox");
    ASSERT_EQ(calls[2].args.size(), 2u);
    EXPECT_EQ(AndroidBridge::ClassOf(std::get<AndroidObjectHandle>(calls[2].args[0])), AndroidBridge::ContextClass);
    EXPECT_EQ(std::get<std::string>(calls[2].args[1]), "Rewarded video not available, Try again later.");
    for (const auto& c : calls) EXPECT_TRUE(c.found) << c.method;
}

TEST_F(AndroidBridgeTest, MissingClassObjectOrMethodLogsOneLineAndGivesNothing) {
    // This construction is itself recorded as call 0, which shifts the indices checked at the end.
    auto popup = AndroidBridge::NewObject(NativePopupStandIn::ClassName);
    struct Case {
        std::function<AndroidValue()> act;
        std::string line;
    };
    // The order matters: the first case becomes call 1 and the second call 2, and the checks after
    // the loop rely on that.
    const std::vector<Case> cases = {
        {[] { return AndroidValue(AndroidBridge::NewObject("com.example.Absent")); },
         "AndroidBridge: no class \"com.example.Absent\""},
        {[&] {
             return AndroidBridge::Call(popup, "dismiss", {1, 2.5f, true});
         },
         "AndroidBridge: class \"com.tark.pellam.tarknativepopup.TarkNativePopup\" has no method \"dismiss\""},
        {[] { return AndroidBridge::Call(AndroidObjectHandle{}, "showAlertBox", {std::string("x")}); },
         "AndroidBridge: call of \"showAlertBox\" on a null or released object"},
        {[&] { return AndroidBridge::Call(popup, "showAlertBox", {std::string("no context")}); },
         "AndroidBridge: showAlertBox expects (context, message)"},
    };
    for (const auto& c : cases) {
        // Emptied per case, so the single line expected below can only come from that case.
        Log::ClearCapture();
        AndroidValue result = c.act();
        // A refused Call gives monostate, while a refused NewObject gives a null handle wrapped in
        // the value; both count as nothing.
        bool neutral = std::holds_alternative<std::monostate>(result) ||
                       (std::holds_alternative<AndroidObjectHandle>(result) && !std::get<AndroidObjectHandle>(result));
        EXPECT_TRUE(neutral) << c.line << " gave " << Describe(result);
        ASSERT_EQ(Log::Captured().size(), 1u) << c.line;
        EXPECT_EQ(Log::Captured()[0].text, c.line);
    }
    // The last case names a real method, yet its refused message must not appear as shown.
    EXPECT_TRUE(NativePopupStandIn::ShownMessages().empty());
    EXPECT_FALSE(AndroidBridge::Calls()[1].found);
    // Arguments are recorded even when the method does not exist: "dismiss" was passed 1, 2.5 and
    // true.
    EXPECT_EQ(AndroidBridge::Calls()[2].args.size(), 3u);
}

TEST_F(AndroidBridgeTest, RegisteredClassesAndObjectsLastOneRun) {
    // The factory captures this local by reference, so the registration must not outlive the test;
    // the ResetAll below removes it.
    int built = 0;
    AndroidBridge::RegisterClass("com.example.Counter", [&built] {
        ++built;
        auto o = std::make_shared<AndroidObject>("com.example.Counter");
        o->DefineMethod("twice", [](const std::vector<AndroidValue>& a) -> AndroidValue {
            // Anything but exactly one int yields the empty value, so 21 gives 42.
            return a.size() == 1 && std::holds_alternative<int>(a[0]) ? AndroidValue(2 * std::get<int>(a[0]))
                                                                      : AndroidValue();
        });
        return o;
    });
    auto counter = AndroidBridge::NewObject("com.example.Counter");
    EXPECT_EQ(std::get<int>(AndroidBridge::Call(counter, "twice", {21})), 42);
    EXPECT_EQ(built, 1);
    AndroidBridge::Release(counter);
    // The argument is valid and would give 2 on a live object, so the empty result comes from the
    // release alone.
    EXPECT_TRUE(std::holds_alternative<std::monostate>(AndroidBridge::Call(counter, "twice", {1})));

    // Leaves a message, calls and unreleased objects behind, so the empty checks after the reset
    // have something to prove.
    ShowAlert("kept until the run ends");
    ClassStateRegistry::ResetAll();
    EXPECT_FALSE(AndroidBridge::HasClass("com.example.Counter"));
    // The plug-in class is available again after a reset, unlike a class the test registered.
    EXPECT_TRUE(AndroidBridge::HasClass(NativePopupStandIn::ClassName));
    EXPECT_TRUE(NativePopupStandIn::ShownMessages().empty());
    EXPECT_TRUE(AndroidBridge::Calls().empty());
    EXPECT_EQ(AndroidBridge::LiveObjectCount(), 0u);
}

}  // namespace
}  // namespace engine
