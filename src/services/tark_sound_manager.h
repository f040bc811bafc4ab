// The game's one sound service: effects and the click on one channel, music on another,
// clips found by name, and the two stored switches for effects and music.
//
// One manager lives for the whole run. `Instance()` is empty until a manager has woken (the
// callers' "is there a sound manager" test); the switch operations touch only the store and
// work without one. Every report goes through the services' logger.
#pragma once

#include <string>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/engine.h"

class TarkSoundManager : public engine::Behaviour {
public:
    static constexpr const char* kClassName = "TarkSoundManager";

    // Scene data, in declared order.
    engine::AudioClipPtr _Clip_Btnclick;
    std::vector<engine::AudioClipPtr> audioClips;
    engine::Ref<engine::AudioSource> _audioSourceSFX;
    engine::Ref<engine::AudioSource> _audioSourceMusic;
    bool isFromAwake = false;

    static inline const std::string KEY_isSoundON = "isSoundON";
    static inline const std::string KEY_isMusicON = "isMusicON";

    // The manager that woke first in this run; null before that.
    static TarkSoundManager* Instance();
    static bool IsPresent() { return Instance() != nullptr; }

    void Awake() override;
    void Start() override;

    void PlaySound(const std::string& fileName);
    void PlayBtnClickSound();
    void PlayBGMusic(const std::string& fileName);
    void StopBgMusic();

    static bool isSoundON();
    static bool isMusicON();
    static void setSoundValue(int value);
    static void setMusicValue(int value);

    static inline engine::ClassState<engine::Ref<TarkSoundManager>> _instance{};

private:
    // First exact (case-sensitive) name match in audioClips.
    engine::AudioClipPtr FindClip(const std::string& fileName) const;
    // The channels are the audio players on this object, effects first then music. They are
    // taken when the manager first runs, or earlier if a caller needs them before that.
    void TakeChannels();
    void PlayEffect(const engine::AudioClipPtr& clip);
    bool channelsTaken_ = false;
};
