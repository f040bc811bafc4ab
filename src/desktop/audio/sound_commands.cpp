// See sound_commands.h.
#include "desktop/audio/sound_commands.h"

#include "app/drive.h"
#include "desktop/audio/mixer_backend.h"

namespace desktop {

namespace {

// Builds one JSON object for each voice in the current back end; the list is empty when there is
// none, so the command also answers without a sound device.
squad::DriveAnswer Mixer(squad::DriveSession&, squad::DriveArgs&) {
    engine::Json voices = engine::Json::array();
    for (const MixerVoice& v : Voices())
        voices.push_back({{"voice", v.voiceId},
                          {"clip", v.clip},
                          {"channel", v.channel},
                          {"playing", v.playing},
                          {"paused", v.paused},
                          {"loop", v.loop},
                          {"volume", v.volume},
                          {"tone", v.tone},
                          {"pitch", squad::DriveFloat(v.pitch)},
                          {"seconds", squad::DriveFloat(static_cast<float>(v.seconds))}});
    // The master volume is read from the mixer itself, so a muted device shows 0 here while the
    // voices keep their channel volumes.
    return squad::DriveAnswer::Ok({{"open", SoundStarted()}, {"master", MasterVolume()}, {"voices", std::move(voices)}});
}

}  // namespace

// Registers the command with an empty list of keys, as it takes no arguments.
void AddSoundDriveCommands(squad::DriveRegistry& registry) {
    registry.Add({"mixer", {}, false, "{\"cmd\":\"mixer\"} the sound device: master volume, each voice on its channel",
                  Mixer});
}

}  // namespace desktop
