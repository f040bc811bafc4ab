#include <gtest/gtest.h>

#include "platform/audio/audio.h"
#include "platform/engine.h"

using namespace engine;

namespace {

struct AudioFixture : ::testing::Test {
    Runtime rt;
    AudioSource* MakeSource(const char* name, AudioClipPtr clip = nullptr) {
        auto* s = GameObject::Create(name)->AddComponent<AudioSource>();
        s->playOnAwake = false;
        s->clip = std::move(clip);
        return s;
    }
    NullAudioBackend& events() { return *AudioSystem::Get().nullBackend(); }
};

}  // namespace

TEST_F(AudioFixture, ClipEndsAfterItsLengthOfRealTimeEvenWhenTheGameIsFrozen) {
    auto clip = AudioClips::Register("LevelCOmplete", 1.0);
    auto* s = MakeSource("SFX", clip);
    Time::setTimeScale(0);
    s->Play();
    EXPECT_TRUE(s->isPlaying());
    rt.StepFrames(59);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_NEAR(s->time(), 59.0 / 60.0, 1e-4);
    rt.StepFrames(1);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(s->time(), 0.0f);
    ASSERT_EQ(events().events().size(), 2u);
    EXPECT_EQ(events().events()[0].kind, AudioEvent::Kind::Play);
    EXPECT_EQ(events().events()[0].clipName, "LevelCOmplete");
    EXPECT_EQ(events().events()[1].kind, AudioEvent::Kind::Stop);
    EXPECT_TRUE(events().sounding().empty());
}

TEST_F(AudioFixture, ListenerPauseHoldsTheClockAndVolumeReachesTheBackEnd) {
    auto* s = MakeSource("Music", AudioClips::Register("GamePlayBG", 0.5));
    auto* keeps = MakeSource("Ui", AudioClips::Register("click", 0.5));
    keeps->ignoreListenerPause = true;
    s->Play();
    keeps->Play();
    AudioListener::pause = true;
    AudioListener::volume = 0.0f;
    rt.StepSeconds(2.0);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_EQ(s->time(), 0.0f);
    EXPECT_FALSE(keeps->isPlaying());
    EXPECT_TRUE(AudioSystem::Get().listenerPaused());
    AudioListener::pause = false;
    AudioListener::volume = 3.0f;  // read clamped
    rt.StepSeconds(0.51);
    EXPECT_FALSE(s->isPlaying());
    std::vector<std::pair<float, bool>> listener;
    for (auto& e : events().events())
        if (e.kind == AudioEvent::Kind::Listener) listener.emplace_back(e.volume, e.paused);
    EXPECT_EQ(listener, (std::vector<std::pair<float, bool>>{{0.0f, true}, {1.0f, false}}));
}

TEST(AudioListenerState, ReturnsToDefaultsForANewRun) {
    {
        Runtime rt;
        AudioListener::volume = 0.0f;
        AudioListener::pause = true;
        AudioClips::Register("x", 1);
    }
    Runtime rt;
    EXPECT_EQ(AudioListener::volume.get(), 1.0f);
    EXPECT_FALSE(AudioListener::pause.get());
    EXPECT_EQ(AudioClips::Get("x"), nullptr);
}

TEST_F(AudioFixture, PlayRestartsLoopWrapsOneShotsAndStopEndsAll) {
    auto music = AudioClips::Register("Music_MainMenu", 1.0);
    auto shot = AudioClips::Register("typewriter-key", 0.1);
    auto* s = MakeSource("Channel", music);
    s->loop = true;
    s->Play();
    rt.StepSeconds(1.5);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_NEAR(s->time(), 0.5, 0.02);
    s->Play();  // from the beginning again, even when the same clip sounds
    EXPECT_EQ(s->time(), 0.0f);
    s->PlayOneShot(shot, 0.5f);
    s->setVolume(0.5f);
    EXPECT_EQ(events().sounding().size(), 2u);
    for (auto& [id, v] : events().sounding()) EXPECT_FLOAT_EQ(v.volume, v.oneShot ? 0.25f : 0.5f);
    rt.StepSeconds(0.2);
    EXPECT_EQ(events().sounding().size(), 1u);  // the one-shot ended by itself
    s->Stop();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_TRUE(events().sounding().empty());
    EXPECT_EQ(events().PlayCount("Music_MainMenu"), 2u);
}

TEST_F(AudioFixture, RefusalsAndActivation) {
    auto* s = MakeSource("NoClip");
    s->Play();
    EXPECT_FALSE(s->isPlaying());
    s->clip = AudioClips::Register("Failed", 2.0);
    s->gameObject()->SetActive(false);
    s->Play();  // a disabled source does not play
    EXPECT_FALSE(s->isPlaying());
    s->playOnAwake = true;
    s->gameObject()->SetActive(true);  // plays on becoming active
    EXPECT_TRUE(s->isPlaying());
    s->Pause();
    EXPECT_FALSE(s->isPlaying());
    rt.StepSeconds(3);
    s->UnPause();
    EXPECT_TRUE(s->isPlaying());
    s->clip = AudioClips::Get("Failed");
    s->clip = nullptr;  // assigning another clip ends the voice
    EXPECT_FALSE(s->isPlaying());
    s->clip = AudioClips::Get("Failed");
    s->Play();
    s->gameObject()->SetActive(false);  // deactivation stops it
    EXPECT_TRUE(events().sounding().empty());
    EXPECT_EQ(AudioClips::Register("", 1), nullptr);
    EXPECT_EQ(AudioClips::Register("bad", -1), nullptr);
    EXPECT_EQ(AudioClips::Register("nan", NAN), nullptr);
}

// A run of thousands of missions must not keep every event: the back end keeps the newest
// events up to its limit, each with when it happened, while plays per clip and the number of
// events stay exact.
TEST_F(AudioFixture, HistoryKeepsTheNewestEventsAndExactCounts) {
    auto shot = AudioClips::Register("pickup_health", 0.05);
    auto* s = MakeSource("SFX");
    NullAudioBackend& b = events();
    b.SetHistoryLimit(10);
    rt.StepFrames(3);
    for (int i = 0; i < 40; ++i) {
        s->PlayOneShot(shot, 0.5f);
        rt.StepFrames(6);  // 0.1 s: the one-shot has ended (play, then stop)
    }
    EXPECT_EQ(b.events().size(), 10u);
    EXPECT_EQ(b.eventCount(), 80u);
    EXPECT_EQ(b.PlayCount("pickup_health"), 40u);
    EXPECT_EQ(b.events().front().seq, 71u);
    EXPECT_EQ(b.events().back().seq, 80u);

    std::vector<AudioEvent> recent = b.Recent(2);
    ASSERT_EQ(recent.size(), 2u);
    EXPECT_EQ(recent[0].kind, AudioEvent::Kind::Play);
    EXPECT_EQ(recent[0].clipName, "pickup_health");
    EXPECT_FLOAT_EQ(recent[0].volume, 0.5f);
    EXPECT_EQ(recent[0].frame, 3 + 39 * 6);
    EXPECT_NEAR(recent[0].time, (3 + 39 * 6) / 60.0, 1e-3);
    EXPECT_EQ(recent[1].kind, AudioEvent::Kind::Stop);
    EXPECT_EQ(recent[1].voiceId, recent[0].voiceId);
    EXPECT_GT(recent[1].frame, recent[0].frame);
    EXPECT_EQ(b.Recent(100).size(), 10u);

    b.SetHistoryLimit(3);  // a lower limit drops the oldest at once
    EXPECT_EQ(b.events().size(), 3u);
    EXPECT_EQ(b.events().front().seq, 78u);
    EXPECT_TRUE(b.sounding().empty());
}

// A source is listed once however often it plays while it sounds (its clock runs at one speed),
// and listed again when it plays after falling silent (its clock runs again and ends it again).
TEST_F(AudioFixture, ASourcePlayedAgainAfterItEndedRunsAndEndsAgain) {
    auto shot = AudioClips::Register("typewriter-key", 0.5);
    auto* s = MakeSource("Gun", shot);
    s->Play();
    s->PlayOneShot(shot);
    rt.StepSeconds(0.6);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_TRUE(events().sounding().empty());
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        s->Play();
        s->PlayOneShot(shot);
        rt.StepSeconds(0.3);
        EXPECT_TRUE(s->isPlaying());
        EXPECT_NEAR(s->time(), 0.3, 0.02);
        rt.StepSeconds(0.3);
        EXPECT_FALSE(s->isPlaying());
        EXPECT_TRUE(events().sounding().empty());
    }
}
