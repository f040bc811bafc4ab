// The sound and music switches that the settings panel and the in-game panel both carry: the
// stored switch flips, the audio follows at once, and the switch shows its caption and picture.
#pragma once

#include "platform/ui/widgets.h"

namespace sound_switches {

inline constexpr float kMusicVolume = 0.7f;

// Flips the effects switch, then plays the click: it is heard only when sound has just come
// on. Answers the new state.
bool FlipSound();
// Flips the music switch. Off stops the music at once; on plays `music` from its start at
// kMusicVolume (null: no music starts in this scene). Answers the new state.
bool FlipMusic(const char* music);

// "ON" or "OFF" on `caption` and the matching picture on `image` (either may be absent).
void Show(engine::Text* caption, engine::Image* image, bool on, const engine::Sprite& onSprite,
          const engine::Sprite& offSprite);

}  // namespace sound_switches
