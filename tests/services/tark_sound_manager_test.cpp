// The sound manager on the null audio back end: clip lookup, the one effects channel, the
// music channel, the stored switches, reports, and the single manager across scene loads.
#include <gtest/gtest.h>

#include "platform/audio/audio.h"
#include "sdk_common/tark_logs_manager.h"
#include "services/tark_sound_manager.h"
#include "support/runtime_fixture.h"

using engine::AudioClip;
using engine::AudioClipPtr;
using engine::AudioSource;
using engine::GameObject;
using engine::PlayerPrefs;

namespace {

// The file plays no part in the lookup by name; it serves to tell apart two clips that share a
// name.
AudioClipPtr Clip(const std::string& name, double length = 2.0, std::string file = {}) {
    return std::make_shared<AudioClip>(AudioClip{name, length, std::move(file)});
}

// Both reports include the logger's prefix, so they appear only when a logger exists with its
// switch on.
const char* kSfxReport =
    "TarkLogsManager: TarkSoundManager: SFX not found or name mismatch, Add in Array of SoundManager";
const char* kMusicReport =
    "TarkLogsManager: TarkSoundManager: Music File not found or name mismatch, Add in Array of SoundManager";

// A manager object as the scenes carry it: effects player, music player, click clip, clips.
TarkSoundManager* MakeManager(const std::string& name = "TarkSoundManager", int players = 2) {
    engine::WakeScope scope;
    auto* g = GameObject::Create(name);
    // The order of adding matters: the manager takes the first player for effects and the second
    // for music. With playOnAwake off, anything that sounds was started by the manager.
    for (int i = 0; i < players; ++i) g->AddComponent<AudioSource>()->playOnAwake = false;
    auto* m = g->AddComponent<TarkSoundManager>();
    // The click clip has its own field and is not in the list below, so PlaySound could not find
    // it by name.
    m->_Clip_Btnclick = Clip("ButtonClick", 0.2);
    // "Failed" is in the list twice, differing only in its file, so a test can see which entry the
    // lookup picks.
    m->audioClips = {Clip("InappSuccess"),   Clip("pickup_health"),        Clip("Music_MainMenu", 60),
                     Clip("GamePlayBG", 60), Clip("Failed", 1.0, "first"), Clip("Failed", 1.0, "second")};
    return m;
}

void MakeLogger() { GameObject::Create("TarkLogsManager")->AddComponent<TarkLogsManager>()->_DebugLog = true; }

class SoundManagerTest : public RuntimeFixture {
protected:
    void SetUp() override {
        // The logger comes first so that anything the manager reports from its first frame on can
        // be logged.
        MakeLogger();
        manager = MakeManager();
        StepFrames(1);  // first run: the channels are taken
        sfx = manager->_audioSourceSFX.get();
        music = manager->_audioSourceMusic.get();
        // A fatal failure in SetUp makes the framework skip the test body, so the tests use sfx
        // and music without checking them again.
        ASSERT_NE(sfx, nullptr);
        ASSERT_NE(music, nullptr);
    }
    // An empty string stands for a channel with no clip, which lets the tests compare names
    // without a null check.
    std::string ClipOn(AudioSource* s) const { return s->clip ? s->clip->name : std::string(); }

    TarkSoundManager* manager = nullptr;
    AudioSource* sfx = nullptr;
    AudioSource* music = nullptr;
};

TEST(SoundManagerSwitches, StoredValueMustBeExactlyOneAndWorkWithoutManager) {
    TestRun run;
    EXPECT_EQ(TarkSoundManager::Instance(), nullptr);
    EXPECT_FALSE(TarkSoundManager::IsPresent());
    struct Case {
        bool stored;
        int value;
        bool on;
    };
    // With nothing stored both switches count as on. Once a value is stored only 1 means on; 2 and
    // -1 are off just like 0.
    for (const Case c : {Case{false, 0, true}, Case{true, 1, true}, Case{true, 0, false}, Case{true, 2, false},
                         Case{true, -1, false}}) {
        // Clears the values of the round before, and gives the first round a store that really has
        // no switch in it.
        PlayerPrefs::DeleteAll();
        if (c.stored) {
            TarkSoundManager::setSoundValue(c.value);
            TarkSoundManager::setMusicValue(c.value);
        }
        EXPECT_EQ(TarkSoundManager::isSoundON(), c.on) << c.value;
        EXPECT_EQ(TarkSoundManager::isMusicON(), c.on) << c.value;
    }
    TarkSoundManager::setSoundValue(0);
    // The default of -1 tells a stored 0 from a missing key, so this proves the value was written
    // under "isSoundON".
    EXPECT_EQ(PlayerPrefs::GetInt("isSoundON", -1), 0);
}

TEST_F(SoundManagerTest, ChannelsAreThePlayersInOrder) {
    const auto players = manager->GetComponents<AudioSource>();
    EXPECT_EQ(sfx, players[0]);
    EXPECT_EQ(music, players[1]);
    EXPECT_EQ(TarkSoundManager::Instance(), manager);
    EXPECT_TRUE(manager->isFromAwake);
}

TEST_F(SoundManagerTest, EffectsObeyTheSoundSwitch) {
    for (const int stored : {1, 0, 2}) {
        // The round with 1 leaves a two-second effect sounding; stopping it keeps the round with 0
        // from seeing that old playback.
        sfx->Stop();
        TarkSoundManager::setSoundValue(stored);
        engine::Log::ClearCapture();
        manager->PlaySound("pickup_health");
        EXPECT_EQ(sfx->isPlaying(), stored == 1) << stored;
        EXPECT_EQ(ClipOn(sfx), "pickup_health");  // the clip stays on the channel either way
        EXPECT_FALSE(LogContains(kSfxReport));
    }
}

TEST_F(SoundManagerTest, LookupIsExactAndFirstMatchWins) {
    // Differs from "pickup_health" in case only, which is enough to miss: it is reported and the
    // channel stays empty.
    manager->PlaySound("PICKUP_health");
    EXPECT_TRUE(LogContains(kSfxReport));
    EXPECT_EQ(sfx->clip, nullptr);
    EXPECT_FALSE(sfx->isPlaying());

    manager->PlaySound("Failed");
    ASSERT_NE(sfx->clip, nullptr);
    // Both entries match by name, so only the file shows that the earlier one in the list was
    // taken.
    EXPECT_EQ(sfx->clip->file, "first");
    EXPECT_TRUE(sfx->isPlaying());

    // An unknown name also silences the effect that was sounding.
    manager->PlaySound("nope");
    StepFrames(1);
    EXPECT_FALSE(sfx->isPlaying());
    EXPECT_EQ(sfx->clip, nullptr);
}

TEST_F(SoundManagerTest, OneEffectsChannelMusicApart) {
    manager->PlayBGMusic("Music_MainMenu");
    manager->PlaySound("InappSuccess");
    // A frame between the two effects lets the first one start sounding, so the second has
    // something to replace.
    StepFrames(1);
    manager->PlaySound("pickup_health");
    StepFrames(1);
    auto* backend = engine::AudioSystem::Get().nullBackend();
    ASSERT_NE(backend, nullptr);
    // Counts voices in the back end, not on the source, since two effects overlapping on one
    // source would still look like one there. The filter by source id leaves the music's voice
    // out.
    int sounding = 0;
    for (const auto& [id, voice] : backend->sounding())
        if (voice.sourceId == sfx->GetInstanceID()) {
            ++sounding;
            EXPECT_EQ(voice.clip->name, "pickup_health");
        }
    EXPECT_EQ(sounding, 1);
    // The click uses the same effects channel, so it takes the place of the effect while the music
    // plays on.
    manager->PlayBtnClickSound();
    StepFrames(1);
    EXPECT_EQ(ClipOn(sfx), "ButtonClick");
    EXPECT_TRUE(sfx->isPlaying());
    EXPECT_TRUE(music->isPlaying());
    EXPECT_EQ(ClipOn(music), "Music_MainMenu");
}

TEST_F(SoundManagerTest, ClickWithoutClipReports) {
    manager->_Clip_Btnclick = nullptr;
    // Puts a clip on the channel first, so the null check at the end shows that the failed click
    // cleared it.
    manager->PlaySound("InappSuccess");
    manager->PlayBtnClickSound();
    EXPECT_TRUE(LogContains(kSfxReport));
    EXPECT_EQ(sfx->clip, nullptr);
}

TEST_F(SoundManagerTest, MusicRestartsAndUnknownNameReplaysTheLastOne) {
    manager->PlayBGMusic("GamePlayBG");
    StepSeconds(5);
    // Five seconds into a 60-second clip, with a second of slack. It makes sure the return to 0
    // below is a real restart.
    ASSERT_GT(music->time(), 4.0f);
    manager->PlayBGMusic("GamePlayBG");
    EXPECT_EQ(music->time(), 0.0f);
    EXPECT_TRUE(music->isPlaying());

    StepSeconds(3);
    // Unlike an effect, an unknown music name leaves the channel's clip in place. That clip starts
    // again from 0, and nothing is reported because there was something to play.
    manager->PlayBGMusic("no such music");
    EXPECT_EQ(ClipOn(music), "GamePlayBG");
    EXPECT_EQ(music->time(), 0.0f);
    EXPECT_FALSE(LogContains(kMusicReport));
}

TEST_F(SoundManagerTest, UnknownMusicWithNothingSetReports) {
    // The case differs from "Music_MainMenu", so the lookup misses, and with no earlier clip to
    // fall back on the miss is reported.
    manager->PlayBGMusic("Music_mainmenu");
    EXPECT_TRUE(LogContains(kMusicReport));
    EXPECT_FALSE(music->isPlaying());
}

TEST_F(SoundManagerTest, MusicSwitchTakesHoldOnlyThroughTheCallers) {
    manager->PlayBGMusic("Music_MainMenu");
    // This only stores the value. Music already playing goes on until a caller stops it, so
    // whoever turns the switch off must also call StopBgMusic.
    TarkSoundManager::setMusicValue(0);
    StepFrames(2);
    EXPECT_TRUE(music->isPlaying());
    manager->StopBgMusic();
    EXPECT_FALSE(music->isPlaying());
    // Stopping keeps the clip on the channel.
    EXPECT_EQ(ClipOn(music), "Music_MainMenu");
    manager->PlayBGMusic("Music_MainMenu");  // music off: set, not played
    EXPECT_FALSE(music->isPlaying());

    TarkSoundManager::setMusicValue(1);
    manager->PlayBGMusic("Music_MainMenu");
    // The switches are independent: turning sound off silences the next effect but leaves the
    // music alone.
    TarkSoundManager::setSoundValue(0);
    manager->PlaySound("InappSuccess");
    EXPECT_FALSE(sfx->isPlaying());
    EXPECT_TRUE(music->isPlaying());
}

TEST_F(SoundManagerTest, ReportsNeedTheLoggerSwitch) {
    // The same misses as in the tests above, but with the logger's switch off they leave no trace.
    TarkLogsManager::instance()->_DebugLog = false;
    manager->PlaySound("missing");
    manager->PlayBGMusic("missing");
    EXPECT_FALSE(LogContains(kSfxReport));
    EXPECT_FALSE(LogContains(kMusicReport));
}

TEST(SoundManagerScenes, LaterManagerRemovesItselfAndMusicCarriesOn) {
    // Both scenes build a manager of their own, under different names so the test can tell which
    // one is left.
    TestRun run({{"Splash", [] { MakeManager("FirstManager"); }}, {"MainMenu", [] { MakeManager("SecondManager"); }}});
    ASSERT_TRUE(run.runtime().BootScene(0));
    run.StepFrames(1);
    engine::Ref<TarkSoundManager> first = TarkSoundManager::Instance();
    ASSERT_TRUE(first);
    first->PlayBGMusic("Music_MainMenu");
    engine::SceneManager::LoadScene("MainMenu");
    // Gives the second manager the frames it needs to find the first and remove its own object.
    run.StepFrames(2);
    ASSERT_EQ(engine::SceneManager::GetActiveScene().name, "MainMenu");
    EXPECT_TRUE(first);
    EXPECT_EQ(TarkSoundManager::Instance(), first.get());
    EXPECT_EQ(GameObject::Find("SecondManager"), nullptr);
    EXPECT_EQ(engine::FindObjectsOfType<TarkSoundManager>().size(), 1u);
    EXPECT_TRUE(first->_audioSourceMusic->isPlaying());
    // A position past 0 together with isPlaying shows that the music is still running after the
    // load.
    EXPECT_GT(first->_audioSourceMusic->time(), 0.0f);
}

TEST(SoundManagerSetUp, FewerThanTwoPlayersLeavesTheMissingChannelsSilent) {
    // With 0 players both channels are missing; with 1 the single player becomes the effects
    // channel and only music is missing.
    for (const int players : {0, 1}) {
        TestRun run;
        MakeLogger();
        TarkSoundManager* m = MakeManager("TarkSoundManager", players);
        run.StepFrames(1);
        // None of these four calls may fail on a missing channel.
        m->PlayBGMusic("Music_MainMenu");
        m->StopBgMusic();
        m->PlaySound("InappSuccess");
        m->PlayBtnClickSound();
        run.StepFrames(1);
        // One warning in all, although four calls follow the set-up, so it is not repeated for
        // each call.
        EXPECT_EQ(run.LogLinesWith("needs two", engine::LogLevel::Warning).size(), 1u) << players;
        EXPECT_FALSE(m->_audioSourceMusic);
        EXPECT_EQ(static_cast<bool>(m->_audioSourceSFX), players == 1);
        if (players == 1) {
            EXPECT_TRUE(m->_audioSourceSFX->isPlaying());
        }
    }
}

TEST(SoundManagerSetUp, CallsBeforeTheFirstFrameFindTheChannels) {
    TestRun run;
    TarkSoundManager* m = MakeManager();
    // No frame has been stepped yet, unlike in SetUp, so the call itself must see to it that the
    // channels are taken before it plays.
    m->PlayBGMusic("Music_MainMenu");  // as a menu's Awake does, before any Start
    ASSERT_TRUE(m->_audioSourceMusic);
    EXPECT_TRUE(m->_audioSourceMusic->isPlaying());
}

}  // namespace
