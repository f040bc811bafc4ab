// The native alert bridge and the rate page, through the Android bridge stand-in and the
// recorded address opener.
#include <gtest/gtest.h>

#include "platform/device/application.h"
#include "services/native_dialogs.h"
#include "support/runtime_fixture.h"

using engine::AndroidBridge;
using engine::AndroidObjectHandle;
using TarkNativePopup::TarkNativeAlertAndroid;

namespace {

class NativeDialogsTest : public RuntimeFixture {
protected:
    // Keeps only the calls made on the plugin's class, in the order they were recorded, so the
    // tests can index them without counting bridge calls on other classes.
    std::vector<engine::AndroidCall> AlertCalls() const {
        std::vector<engine::AndroidCall> out;
        for (const auto& c : AndroidBridge::Calls())
            if (c.className == TarkNativeAlertAndroid::PluginClass) out.push_back(c);
        return out;
    }
};

TEST_F(NativeDialogsTest, EachAlertMakesANewPluginObjectAndPassesTheContext) {
    TarkNativePopup::TarkNativeAlert::showAlertBox("Rewarded video not available, Try again later.");
    // tarkPopup holds the object of the latest alert and is overwritten by the next one, so the
    // first handle has to be copied before the second alert.
    const AndroidObjectHandle firstPopup = TarkNativeAlertAndroid::tarkPopup;
    // An empty message is not filtered out: it still makes a plugin object and is shown.
    TarkNativeAlertAndroid::showAlertBox("");
    const AndroidObjectHandle secondPopup = TarkNativeAlertAndroid::tarkPopup;

    ASSERT_TRUE(secondPopup);
    EXPECT_NE(firstPopup, secondPopup);
    EXPECT_EQ(AndroidBridge::ClassOf(secondPopup), TarkNativeAlertAndroid::PluginClass);
    EXPECT_EQ(engine::NativePopupStandIn::ShownMessages(),
              (std::vector<std::string>{"Rewarded video not available, Try again later.", ""}));

    const auto calls = AlertCalls();
    ASSERT_EQ(calls.size(), 4u);  // <init>, showAlertBox, twice
    // The order is 0 <init>, 1 showAlertBox, 2 <init>, 3 showAlertBox, so calls[3] belongs to the
    // second alert and carries its empty message.
    EXPECT_EQ(calls[0].method, "<init>");
    EXPECT_EQ(calls[1].method, "showAlertBox");
    ASSERT_EQ(calls[3].args.size(), 2u);
    // get_if gives null when the argument holds another type, so a wrong first argument fails the
    // assertion below instead of throwing.
    const auto* context = std::get_if<AndroidObjectHandle>(&calls[3].args[0]);
    ASSERT_NE(context, nullptr);
    EXPECT_EQ(AndroidBridge::ClassOf(*context), AndroidBridge::ContextClass);
    EXPECT_EQ(std::get<std::string>(calls[3].args[1]), "");
    EXPECT_TRUE(calls[3].found);
}

TEST_F(NativeDialogsTest, ReplacedPluginObjectsDoNotPileUp) {
    TarkNativeAlertAndroid::showAlertBox("one");
    // Counted after the first alert, so the one plugin object that stays held is already in the
    // figure. Keeping every replaced object would end at live + 20.
    const std::size_t live = AndroidBridge::LiveObjectCount();
    for (int i = 0; i < 20; ++i) TarkNativeAlertAndroid::showAlertBox("again");
    EXPECT_EQ(AndroidBridge::LiveObjectCount(), live);
}

TEST_F(NativeDialogsTest, MissingPluginClassIsLoggedAndNothingIsShown) {
    // Registering null under the plugin's name makes the class unavailable, so no object can be
    // made and the handle stays empty.
    AndroidBridge::RegisterClass(TarkNativeAlertAndroid::PluginClass, nullptr);
    TarkNativeAlertAndroid::showAlertBox("hello");
    EXPECT_FALSE(TarkNativeAlertAndroid::tarkPopup.get());
    EXPECT_TRUE(engine::NativePopupStandIn::ShownMessages().empty());
    EXPECT_FALSE(LogLinesWith("alert not shown", engine::LogLevel::Warning).empty());
    // An attempted <init> may be on record; what must not follow it is a showAlertBox call.
    for (const auto& c : AlertCalls()) EXPECT_NE(c.method, "showAlertBox");
}

TEST_F(NativeDialogsTest, RateUsOpensTheStoreDetailsOfThisApplication) {
    TarkNativeRateUs::openNativeRateUs();
    // Must be fatal, since back() on an empty list is undefined.
    ASSERT_FALSE(engine::Application::OpenedURLs().empty());
    EXPECT_EQ(engine::Application::OpenedURLs().back(), "market://details?id=" + engine::Application::identifier());
    EXPECT_FALSE(engine::Application::identifier().empty());
}

TEST_F(NativeDialogsTest, ExampleButtonShowsItsTestMessage) {
    auto* example = Spawn<TarkNativePopup_Example>("Example");
    example->showPopup();
    EXPECT_EQ(engine::NativePopupStandIn::ShownMessages(),
              std::vector<std::string>{TarkNativePopup_Example::TestMessage});
}

}  // namespace
