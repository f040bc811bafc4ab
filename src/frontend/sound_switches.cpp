// See sound_switches.h.
#include "frontend/sound_switches.h"

#include "services/tark_sound_manager.h"

namespace sound_switches {

// Flips a switch in TarkSoundManager's static state, lets the live instance's audio follow, and
// returns the new state, which callers can hand to Show to draw it.
bool FlipSound() {
    const bool on = !TarkSoundManager::isSoundON();
    TarkSoundManager::setSoundValue(on ? 1 : 0);
    if (auto* sound = TarkSoundManager::Instance()) sound->PlayBtnClickSound();
    return on;
}

bool FlipMusic(const char* music) {
    const bool on = !TarkSoundManager::isMusicON();
    TarkSoundManager::setMusicValue(on ? 1 : 0);
    TarkSoundManager* sound = TarkSoundManager::Instance();
    // The switch has already flipped by now; without an instance there is just no audio to follow
    // it.
    if (!sound) return on;
    if (!on) {
        sound->StopBgMusic();
    } else if (music) {
        sound->PlayBGMusic(music);
        if (sound->_audioSourceMusic) sound->_audioSourceMusic->setVolume(kMusicVolume);
    }
    return on;
}

void Show(engine::Text* caption, engine::Image* image, bool on, const engine::Sprite& onSprite,
          const engine::Sprite& offSprite) {
    if (caption) caption->text = on ? "ON" : "OFF";
    if (image) image->sprite = on ? onSprite : offSprite;
}

}  // namespace sound_switches
