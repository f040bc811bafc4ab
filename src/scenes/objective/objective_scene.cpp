// Building the objective levels' scene. See objective_scene.h.
#include "scenes/objective/objective_scene.h"

#include "mission/game_controller.h"
#include "mission/kit_hooks.h"
#include "platform/core/runtime.h"
#include "platform/kits/fps/fps.h"
#include "scenes/gameplay/gameplay_scene.h"
#include "scenes/gameplay/world.h"
#include "scenes/objective/objective_hud.h"
#include "scenes/objective/objective_levels.h"
#include "state/game_configuration.h"

using namespace engine;

namespace {

// The rig's weapons by shop entry (entry n holds weapon number n), as the stored
// "SelectedItem" counts them; the grenade and the pick-up weapons stand outside the shop.
std::vector<Ref<fps::WeaponBehavior>> ShopWeapons(const fps::PlayerRig& rig) {
    // Starts with an empty reference for every shop entry, so the result has its full length even
    // if the rig lacks some weapons or has no "Weapons" child at all.
    std::vector<Ref<fps::WeaponBehavior>> byEntry(GameConfiguration::WeaponCount);
    Transform* holder = rig.camera->transform()->Find("Weapons");
    for (int i = 0; holder && i < holder->childCount(); ++i) {
        auto* weapon = holder->GetChild(i)->gameObject()->GetComponent<fps::WeaponBehavior>();
        // The range check guards the index below: weapon number 3 goes to slot 2, and a number of
        // 0 would otherwise wrap to a huge index. If two weapons carry the same number, the later
        // child takes the slot.
        if (weapon && !weapon->isGrenade && weapon->weaponNumber >= 1 &&
            weapon->weaponNumber <= GameConfiguration::WeaponCount)
            byEntry[static_cast<std::size_t>(weapon->weaponNumber - 1)] = weapon;
    }
    return byEntry;
}

}  // namespace

void BuildObjectiveScene(const ObjectiveContent& campaign, const MissionsContent& missions) {
    // Holds back waking until the end of the function, because GameController is added before its
    // fields are filled.
    WakeScope wiring;
    InstallMissionKitHooks();
    EnsureSoundManager(missions);

    fps::BuildNPCManager();
    const std::vector<Ref<GameObject>> levels = BuildObjectiveLevels(campaign, missions);
    const fps::PlayerRig rig = BuildPlayer(missions);
    ApplyStoredTouchSmoothing(rig);
    BuildObjectiveHud(rig);

    auto* game = GameObject::Create("GameController")->AddComponent<GameController>();
    game->PlayerCharacter = rig.root;
    game->Levels = levels;
    game->playerWeaponComponent = rig.weapons;
    game->weaponsUsedinGame = ShopWeapons(rig);
}

// The content is read when the scene is built, not when this entry is made, so a content error
// surfaces at that point.
SceneEntry ObjectiveSceneEntry() {
    return {kObjectiveSceneName, [] { BuildObjectiveScene(LoadObjectiveContent(), LoadMissionsContent()); }};
}
