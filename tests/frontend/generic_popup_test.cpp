// The shared popup: message texts and colours, the 3-second hide on game time, the
// gameplay scene's unfreeze, the success sound, the single instance and the icon hooks.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "crosspromo/cross_promo_client_controller.h"
#include "frontend/generic_popup.h"
#include "platform/audio/audio.h"
#include "services/tark_sound_manager.h"
#include "support/runtime_fixture.h"

using engine::Color;
using engine::GameObject;

namespace {

// Sends messages to the popup and checks its text, colour, visibility, time scale and side
// effects. MakePopup builds the root with a hidden panel and a white label, then hands both to the
// component while the WakeScope is open. The fixture tests use a single popup, while the scene
// tests boot named scenes that build their own, because the popup reacts to the active scene's
// name. The hide timer runs on game time, so tests step seconds to reach it.
GenericPopup* MakePopup(const std::string& name = "GenericPopup") {
    engine::WakeScope scope;
    auto* root = GameObject::Create(name);
    auto* panel = GameObject::Create("genericPopup", root->transform());
    panel->SetActive(false);
    auto* text = GameObject::Create("messageText", panel->transform())->AddComponent<engine::Text>();
    text->color = Color::white();
    auto* popup = root->AddComponent<GenericPopup>();
    popup->genericPopup = panel;
    popup->messageText = text;
    return popup;
}

class GenericPopupTest : public RuntimeFixture {
protected:
    void SetUp() override { popup = MakePopup(); }
    GenericPopup* popup = nullptr;
};

TEST_F(GenericPopupTest, MessageTextAndColourByType) {
    struct Case {
        const char* type;
        const char* expected;
        bool red;
    };
    const Case cases[] = {
        {"Success", "You Have Been Awarded With \n 1 Gernade", false},
        {"Failed", "Failed \n 1 Gernade", true},
        {"success", "Failed \n 1 Gernade", true},  // only the exact type is a success
        {"", "Failed \n 1 Gernade", true},
    };
    for (const auto& c : cases) {
        // Success does not reset the colour, so without this the red from a failed case would show
        // up in a later success case.
        popup->messageText->color = Color::white();
        popup->SetMessageText(c.type, " 1 Gernade");
        EXPECT_EQ(popup->messageText->text, c.expected) << c.type;
        EXPECT_EQ(popup->messageText->color, c.red ? Color::red() : Color::white()) << c.type;
        EXPECT_TRUE(popup->genericPopup->activeSelf());
    }
}

TEST_F(GenericPopupTest, FailureShowsForThreeSecondsOfGameTime) {
    popup->SetMessageText("Failed", "You have Not Enough Coins for Upgarde");
    // The popup adds only the line break. The space after it in the table above came from the
    // message itself.
    EXPECT_EQ(popup->messageText->text, "Failed \nYou have Not Enough Coins for Upgarde");
    EXPECT_EQ(popup->messageText->color, Color::red());
    // 2.9 s is just short of the three seconds and the next step reaches 3.1 s, so the hide has to
    // fall between the two checks.
    StepSeconds(2.9);
    EXPECT_TRUE(popup->genericPopup->activeSelf());
    EXPECT_EQ(LogCount("Pop up Disable"), 0u);
    StepSeconds(0.2);
    EXPECT_FALSE(popup->genericPopup->activeSelf());
    EXPECT_EQ(LogCount("Pop up Disable"), 1u);
}

TEST_F(GenericPopupTest, SuccessAfterFailureKeepsTheRed) {
    popup->SetMessageText("Failed", "x");
    popup->SetMessageText("Success", "y");
    EXPECT_EQ(popup->messageText->text, "You Have Been Awarded With \ny");
    // Success writes its text but leaves the colour alone, so the red of the failure before it
    // remains.
    EXPECT_EQ(popup->messageText->color, Color::red());
}

TEST_F(GenericPopupTest, FrozenMenuKeepsThePopupUp) {
    engine::Time::setTimeScale(0.0f);
    popup->SetMessageText("Success", "z");
    // At scale 0 these ten seconds are worth no game time, so the hide timer does not move.
    StepSeconds(10);
    EXPECT_TRUE(popup->genericPopup->activeSelf());
    // Outside a gameplay scene the message must leave the frozen scale as it is.
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    engine::Time::setTimeScale(1.0f);
    StepSeconds(3.1);
    EXPECT_FALSE(popup->genericPopup->activeSelf());
}

TEST(GenericPopupScenes, GamePlaySceneUnfreezesAndTheFirstPopupServesEveryScene) {
    // Each scene builds its own popup, so loading the second one brings two instances together.
    TestRun run({{"Splash", [] { MakePopup("FirstPopup"); }}, {"GamePlay", [] { MakePopup("SecondPopup"); }}});
    ASSERT_TRUE(run.runtime().BootScene(0));
    // Held as a Ref so that the check after the scene change can ask whether the first popup is
    // still there.
    engine::Ref<GenericPopup> first = GenericPopup::Instance();
    ASSERT_TRUE(first);
    first->SetMessageText("Success", "a");
    EXPECT_EQ(first->sceneName, "Splash");

    engine::SceneManager::LoadScene("GamePlay");
    run.StepFrames(2);
    ASSERT_EQ(engine::SceneManager::GetActiveScene().name, "GamePlay");
    EXPECT_TRUE(first);
    EXPECT_EQ(GenericPopup::Instance(), first.get());
    // The later popup has to give way, its whole root object included, leaving the first as the
    // instance.
    EXPECT_EQ(GameObject::Find("SecondPopup"), nullptr);

    engine::Time::setTimeScale(0.0f);
    first->SetMessageText("Failed", "b");
    // The scene name is taken anew with each message: it read "Splash" after the first one.
    EXPECT_EQ(first->sceneName, "GamePlay");
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    run.StepSeconds(3.1);
    EXPECT_FALSE(first->genericPopup->activeSelf());
}

// The game's own gameplay scenes are numbered; a frozen one unfreezes for the popup as well,
// and a scene that only begins alike does not.
TEST(GenericPopupScenes, NumberedGamePlayScenesUnfreezeToo) {
    for (const auto& [scene, unfreezes] : std::vector<std::pair<std::string, bool>>{
             {"GamePlay_3", true}, {"GamePlayground", false}, {"MainMenu", false}}) {
        SCOPED_TRACE(scene);
        TestRun run({{scene, [] { MakePopup("Popup"); }}});
        ASSERT_TRUE(run.runtime().BootScene(0));
        // Frozen before the message, so a scale of 1 afterwards can only come from the popup.
        engine::Time::setTimeScale(0.0f);
        GenericPopup::Instance()->SetMessageText("Success", "a");
        EXPECT_EQ(engine::Time::timeScale(), unfreezes ? 1.0f : 0.0f);
    }
}

TEST_F(GenericPopupTest, SuccessPlaysTheSoundOnlyWhenTheManagerExists) {
    popup->SetMessageText("Success", "no manager yet");  // skipped, no crash

    engine::AudioSource* sfx = nullptr;
    {
        engine::WakeScope scope;
        auto* g = GameObject::Create("TarkSoundManager");
        // The success sound is expected on this source, the first of the two added. Neither plays
        // on awake, so isPlaying below reflects the popup's call.
        sfx = g->AddComponent<engine::AudioSource>();
        sfx->playOnAwake = false;
        g->AddComponent<engine::AudioSource>()->playOnAwake = false;
        auto* m = g->AddComponent<TarkSoundManager>();
        m->audioClips = {std::make_shared<engine::AudioClip>(engine::AudioClip{"InappSuccess", 1.0, {}})};
    }
    popup->SetMessageText("Failed", "f");
    // A failure must not touch the source, which also leaves the clip null for the success check
    // that follows.
    EXPECT_EQ(sfx->clip, nullptr);
    popup->SetMessageText("Success", "s");
    // An ASSERT, because the next line dereferences the clip.
    ASSERT_NE(sfx->clip, nullptr);
    EXPECT_EQ(sfx->clip->name, "InappSuccess");
    EXPECT_TRUE(sfx->isPlaying());
}

TEST_F(GenericPopupTest, TheMessageHidesTheCrossPromotionIconWhenTheClientExists) {
    popup->ShowIcon();  // no cash screen and no client: nothing to call
    popup->SetMessageText("Success", "x");

    auto* client = Spawn<CrossPromoClientController>("CrossPromoCanvas");
    engine::GameObject* panel = engine::GameObject::Create("_CrossPromoPannel");
    client->_CrossPromoPannel = engine::Ref<engine::GameObject>(panel);
    client->ShowIcons(ScreeName::MainMenu);
    // The icon is shown and hidden through its scale, so the test compares 1 and 0 instead of the
    // active flag.
    ASSERT_EQ(panel->transform()->localScale().x, 1.0f);
    popup->SetMessageText("Success", "x");
    EXPECT_EQ(panel->transform()->localScale().x, 0.0f);
}

TEST_F(GenericPopupTest, MissingWidgetsAreSkipped) {
    popup->messageText = nullptr;
    popup->genericPopup = nullptr;
    popup->SetMessageText("Failed", "x");
    StepSeconds(3.1);
    // With both widgets null the timer still runs to its end and logs once; only the widget access
    // is skipped.
    EXPECT_EQ(LogCount("Pop up Disable"), 1u);
}

}  // namespace
