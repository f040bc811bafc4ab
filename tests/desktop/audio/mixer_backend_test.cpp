// The desktop's sound on SDL2_mixer's dummy driver (no sound card needed): every clip the game
// can play has a sound the build made, and the mixer's channels follow what the game plays.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <set>

#include "desktop/audio/mixer_backend.h"
#include "platform/audio/audio.h"
#include "platform/core/scene.h"
#include "scenes/build_list.h"
#include "services/tark_sound_manager.h"
#include "support/runtime_fixture.h"

using namespace engine;
using desktop::MixerVoice;

namespace {

// The loudest sample of a WAV file, 0..1; -1 when it cannot be read.
double Peak(const std::string& file) {
    SDL_AudioSpec wav;
    Uint8* buf = nullptr;
    Uint32 len = 0;
    if (!SDL_LoadWAV(file.c_str(), &wav, &buf, &len)) return -1;
    double peak = 0;
    if (SDL_AUDIO_BITSIZE(wav.format) == 16) {
        for (Uint32 i = 0; i + 1 < len; i += 2) {
            Sint16 s;
            std::memcpy(&s, buf + i, 2);
            peak = std::max(peak, std::abs(static_cast<int>(s)) / 32768.0);
        }
    } else {
        for (Uint32 i = 0; i < len; ++i) peak = std::max(peak, std::abs(buf[i] - 128) / 128.0);
    }
    SDL_FreeWAV(buf);
    return peak;
}

std::optional<MixerVoice> VoiceOf(const std::string& clip) {
    for (const MixerVoice& v : desktop::Voices())
        if (v.clip == clip) return v;
    return std::nullopt;
}

int MixVolume(float v) { return static_cast<int>(std::lround(v * 128)); }

class MixerTest : public ::testing::Test {
protected:
    void SetUp() override { setenv("SDL_AUDIODRIVER", "dummy", 1); }
    void TearDown() override { desktop::StopSound(); }
};

TEST_F(MixerTest, EveryClipTheGameCanPlayHasAnAudibleSoundFromTheBuild) {
    // Every scene registers the clips its players and the sound manager know; a scene that
    // names a clip nobody made a sound for fails here.
    std::set<std::string> clips;
    const auto list = BuildList();
    for (int i = 0; i < static_cast<int>(list.size()); ++i) {
        TestRun run(list);
        ASSERT_TRUE(run.runtime().BootScene(i)) << list[static_cast<std::size_t>(i)].name;
        run.StepFrames(2);
        for (const std::string& name : AudioClips::Names()) clips.insert(name);
        if (TarkSoundManager* sound = TarkSoundManager::Instance())
            for (const auto& c : sound->audioClips) clips.insert(c->name);
    }
    ASSERT_TRUE(clips.count("GamePlayBG") && clips.count("fire in the hole") && clips.count("Button_Click"));
    for (const std::string& clip : clips) {
        std::string file = desktop::SoundFileOf(clip);
        ASSERT_FALSE(file.empty()) << "no sound made for clip " << clip;
        EXPECT_GT(Peak(file), 0.05) << clip << " (" << file << ") is silent or unreadable";
    }
}

TEST_F(MixerTest, MutedChannelsFollowTheGamesMusicEffectsSwitchesAndPause) {
    ASSERT_TRUE(desktop::StartSound({.mute = true}));
    EXPECT_EQ(desktop::MasterVolume(), 0);
    TestRun run(BuildList());
    ASSERT_TRUE(run.runtime().BootScene(0));
    run.StepSeconds(7.1);
    ASSERT_EQ(SceneManager::GetActiveScene().name, "MainMenu");
    ASSERT_TRUE(AudioSystem::Get().nullBackend()) << "the mixer keeps the history drive reads";

    auto music = VoiceOf("Music_MainMenu");
    ASSERT_TRUE(music);
    EXPECT_TRUE(music->playing);
    EXPECT_TRUE(music->loop);
    EXPECT_FALSE(music->tone);
    EXPECT_EQ(music->volume, MixVolume(0.5f));

    TarkSoundManager* sound = TarkSoundManager::Instance();
    sound->PlaySound("iSR-Enemy_Down");
    auto enemyDown = VoiceOf("iSR-Enemy_Down");
    ASSERT_TRUE(enemyDown);
    EXPECT_TRUE(enemyDown->playing);
    EXPECT_FALSE(enemyDown->loop);
    // One effects channel: the click cuts the voice line off; the music plays on.
    sound->PlayBtnClickSound();
    EXPECT_FALSE(VoiceOf("iSR-Enemy_Down"));
    ASSERT_TRUE(VoiceOf("Button_Click"));
    EXPECT_TRUE(VoiceOf("Music_MainMenu")->playing);

    // The stored switches decide what reaches the mixer.
    TarkSoundManager::setSoundValue(0);
    sound->PlaySound("Failed");
    EXPECT_FALSE(VoiceOf("Failed"));
    sound->StopBgMusic();
    EXPECT_FALSE(VoiceOf("Music_MainMenu"));
    sound->PlayBGMusic("GamePlayBG");
    sound->_audioSourceMusic->setVolume(0.2f);
    auto gameplay = VoiceOf("GamePlayBG");
    ASSERT_TRUE(gameplay);
    EXPECT_EQ(gameplay->volume, MixVolume(0.2f));

    AudioListener::pause = true;
    run.StepFrames(1);
    EXPECT_TRUE(VoiceOf("GamePlayBG")->paused);
    AudioListener::pause = false;
    run.StepFrames(1);
    EXPECT_FALSE(VoiceOf("GamePlayBG")->paused);
    EXPECT_EQ(desktop::MasterVolume(), 0) << "muted whatever the listener says";
}

TEST_F(MixerTest, ListenerVolumePauseExemptionsAndClipsWithoutAFile) {
    ASSERT_TRUE(desktop::StartSound());
    TestRun run;
    AudioListener::volume = 0.25f;
    auto* ui = TestRun::Spawn<AudioSource>("Ui", AudioClips::Register("not made", 5.0));
    ui->ignoreListenerPause = true;
    ui->Play();  // the voice carries the exemption it started with
    auto* world = TestRun::Spawn<AudioSource>("World", AudioClips::Register("not made either", 5.0));
    run.StepFrames(1);
    EXPECT_EQ(desktop::MasterVolume(), 32);
    ASSERT_TRUE(VoiceOf("not made") && VoiceOf("not made either"));
    EXPECT_TRUE(VoiceOf("not made")->tone && VoiceOf("not made")->playing);
    EXPECT_EQ(TestRun::LogLinesWith("has no sound file", LogLevel::Warning).size(), 1u);

    AudioListener::pause = true;
    run.StepFrames(1);
    EXPECT_FALSE(VoiceOf("not made")->paused);
    EXPECT_TRUE(VoiceOf("not made either")->paused);
    world->Pause();
    AudioListener::pause = false;
    run.StepFrames(1);
    EXPECT_TRUE(VoiceOf("not made either")->paused) << "still paused by its own player";
    world->UnPause();
    EXPECT_FALSE(VoiceOf("not made either")->paused);
    world->setVolume(0.5f);
    EXPECT_EQ(VoiceOf("not made either")->volume, 64);
    world->Stop();
    EXPECT_FALSE(VoiceOf("not made either"));
}

// The mixer has no pitch control: a voice at another pitch plays its clip resampled, as long as
// the engine says it sounds (length / |pitch|), backwards below 0; at pitch 0 it is not heard.
TEST_F(MixerTest, AVoiceAtAnotherPitchPlaysItsClipResampledToItsLength) {
    ASSERT_TRUE(desktop::StartSound({.mute = true}));
    TestRun run;
    const std::string clip = "reload_heavy";  // long enough for a hundredth of a second to tell
    ASSERT_FALSE(desktop::SoundFileOf(clip).empty());
    AudioClipPtr c = AudioClips::Register(clip, 1.7);
    struct Case {
        float pitch;
        double ratio;  // of the length at pitch 1
    };
    double normal = 0;
    for (const Case& k : {Case{1.0f, 1.0}, Case{2.0f, 0.5}, Case{0.5f, 2.0}, Case{-1.0f, 1.0}, Case{2.0f, 0.5}}) {
        SCOPED_TRACE(k.pitch);
        auto* player = TestRun::Spawn<AudioSource>("Player", c);
        player->playOnAwake = false;
        player->setPitch(k.pitch);
        player->Play();
        auto v = VoiceOf(clip);
        ASSERT_TRUE(v);
        EXPECT_TRUE(v->playing);
        EXPECT_FLOAT_EQ(v->pitch, k.pitch);
        if (k.pitch == 1.0f) normal = v->seconds;
        EXPECT_NEAR(v->seconds, normal * k.ratio, 0.01);
        player->Stop();
    }
    EXPECT_NEAR(normal, 1.7, 0.05) << "the file the build made";
    auto* still = TestRun::Spawn<AudioSource>("Still", c);
    still->setPitch(0.0f);
    still->Play();
    EXPECT_FALSE(VoiceOf(clip)) << "a voice that never moves on is not heard";
    EXPECT_TRUE(still->isPlaying()) << "while the engine keeps it sounding";
}

TEST_F(MixerTest, WithoutAnAudioDeviceTheGameRunsOnMutedWithOneWarning) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    TestRun run;
    EXPECT_FALSE(desktop::StartSound());
    EXPECT_EQ(TestRun::LogLinesWith("the game runs muted", LogLevel::Warning).size(), 1u);
    auto* player = TestRun::Spawn<AudioSource>("Player", AudioClips::Register("GamePlayBG", 60.0));
    run.StepFrames(1);
    EXPECT_TRUE(player->isPlaying());
    ASSERT_NE(AudioSystem::Get().nullBackend(), nullptr);
    EXPECT_EQ(AudioSystem::Get().nullBackend()->PlayCount("GamePlayBG"), 1u);
    EXPECT_TRUE(desktop::Voices().empty());
}

}  // namespace
