// See tark_sound_manager.h.
#include "services/tark_sound_manager.h"

#include "platform/prefs/prefs_store.h"
#include "sdk_common/tark_logs_manager.h"

namespace {
constexpr const char* kSfxMissing = "SFX not found or name mismatch, Add in Array of SoundManager";
constexpr const char* kMusicMissing = "Music File not found or name mismatch, Add in Array of SoundManager";
}  // namespace

TarkSoundManager* TarkSoundManager::Instance() { return _instance->get(); }

void TarkSoundManager::Awake() {
    // Every scene may carry a manager; the first one to wake serves the whole run.
    engine::ClaimSingleInstance(this, _instance, engine::KeepAcrossLoads::Yes);
    isFromAwake = true;
}

void TarkSoundManager::Start() {
    if (Instance() == this) TakeChannels();
}

void TarkSoundManager::TakeChannels() {
    if (channelsTaken_) return;
    channelsTaken_ = true;
    const std::vector<engine::AudioSource*> players = GetComponents<engine::AudioSource>();
    if (players.size() > 0) _audioSourceSFX = players[0];
    if (players.size() > 1) _audioSourceMusic = players[1];
    if (players.size() < 2)
        engine::Log::Warning("TarkSoundManager: \"" + gameObject()->name() + "\" has " +
                             std::to_string(players.size()) +
                             " audio players, needs two (effects, music); the missing channels stay silent");
}

engine::AudioClipPtr TarkSoundManager::FindClip(const std::string& fileName) const {
    for (const auto& clip : audioClips)
        if (clip && clip->name == fileName) return clip;
    return nullptr;
}

void TarkSoundManager::PlaySound(const std::string& fileName) { PlayEffect(FindClip(fileName)); }

void TarkSoundManager::PlayBtnClickSound() { PlayEffect(_Clip_Btnclick); }

// The effects player plays one clip at a time: the new one replaces whatever it held, and a
// missing clip leaves it empty with one debug line. The sound switch decides whether it is heard.
void TarkSoundManager::PlayEffect(const engine::AudioClipPtr& clip) {
    TakeChannels();
    engine::AudioSource* sfx = _audioSourceSFX.get();
    if (!sfx) return;
    sfx->clip = clip;
    if (!sfx->clip) {
        TarkLogsManager::DebugLog(*this, kSfxMissing);
        return;
    }
    if (isSoundON()) sfx->Play();
}

void TarkSoundManager::PlayBGMusic(const std::string& fileName) {
    TakeChannels();
    engine::AudioSource* music = _audioSourceMusic.get();
    if (!music) return;
    // Not cleared first: an unknown name replays whatever music was set before.
    if (auto clip = FindClip(fileName)) music->clip = clip;
    if (!music->clip) {
        TarkLogsManager::DebugLog(*this, kMusicMissing);
        return;
    }
    if (isMusicON()) music->Play();
}

void TarkSoundManager::StopBgMusic() {
    TakeChannels();
    if (engine::AudioSource* music = _audioSourceMusic.get()) music->Stop();
}

bool TarkSoundManager::isSoundON() { return engine::PlayerPrefs::GetInt(KEY_isSoundON, 1) == 1; }
bool TarkSoundManager::isMusicON() { return engine::PlayerPrefs::GetInt(KEY_isMusicON, 1) == 1; }
void TarkSoundManager::setSoundValue(int value) { engine::PlayerPrefs::SetInt(KEY_isSoundON, value); }
void TarkSoundManager::setMusicValue(int value) { engine::PlayerPrefs::SetInt(KEY_isMusicON, value); }
