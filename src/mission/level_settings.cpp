// Player start positions by level (story) or at random (infinite mode).
#include "mission/level_settings.h"

#include <string>

#include "mission/level_index.h"
#include "state/game_configuration.h"

using engine::Log;

// Puts the player at a start point, chosen by stored level when InfiniteMode is "No" and at random
// when it is "Yes". Awake fetches the level before Start uses it, and any other mode value leaves
// the player unmoved.
engine::ClassState<engine::Ref<LevelSettings>> LevelSettings::instance{};

namespace {

void PlaceAt(engine::GameObject& player, const engine::Transform& point) {
    player.transform()->setLocalPosition(point.localPosition());
    player.transform()->setLocalEulerAngles(point.localEulerAngles());
}

}  // namespace

void LevelSettings::Awake() {
    if (GameConfiguration::GetStringKeyValue(PrefKey::InfiniteMode) == "No") SelectedLevel = LevelIndex::Stored();
}

// Clears the shared reference only if it still points here, so a duplicate's removal leaves the
// holder registered.
void LevelSettings::OnDestroy() {
    if (instance->get() == this) instance = engine::Ref<LevelSettings>();
}

bool LevelSettings::SingleTon() { return engine::ClaimSingleInstance(this, instance, engine::KeepAcrossLoads::No); }

void LevelSettings::Start() {
    if (!SingleTon()) return;
    const std::string mode = GameConfiguration::GetStringKeyValue(PrefKey::InfiniteMode);
    if (mode == "No") {
        // The clamped row serves only this lookup; SelectedLevel keeps its value.
        const int row = LevelIndex::ClampToTable(SelectedLevel, LevelPositions.size(), "LevelPositions");
        if (row < 0 || !LevelPositions[row] || !MyPlayer) return;
        PlaceAt(*MyPlayer, *LevelPositions[row]);
    } else if (mode == "Yes") {
        if (LevelPositions.empty()) {
            Log::Warning("LevelPositions has no entries; the player stays where the scene put it");
            return;
        }
        const int d = engine::Random::Range(0, static_cast<int>(LevelPositions.size()));
        engine::Transform* point = LevelPositions[d].get();
        if (!point) return;
        // Without a parent, the point's local values are its world values, which PlaceAt then
        // copies.
        point->SetParent(nullptr, true);
        Log::Info("Random: " + std::to_string(d));
        if (MyPlayer) PlaceAt(*MyPlayer, *point);
    }
}
