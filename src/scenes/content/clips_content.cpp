// Reading and checking the clip list and the kit's sound table. See clips_content.h.
#include "scenes/content/clips_content.h"

#include <initializer_list>
#include <set>

#include "state/game_configuration.h"

using engine::Json;

namespace {

ClipContent ParseClip(const ContentReader& r, const Json& v, const std::string& entry) {
    r.Object(v, entry);
    ClipContent c;
    c.name = r.String(v, "name", entry);
    // A clip of no length would end before it is heard; an hour is past any sound the game has.
    c.length = r.Number(v, "length", entry, 0.001, 3600);
    return c;
}

// The sound table's objects carry exactly the keys the game reads: an unknown one is a
// misspelling, and the clip it meant to give would otherwise stay silent without a word.
void OnlyKeys(const ContentReader& r, const Json& v, const std::string& entry, std::initializer_list<const char*> keys) {
    r.Object(v, entry);
    for (const auto& [key, value] : v.items()) {
        bool known = false;
        std::string list;
        for (const char* k : keys) {
            known = known || key == k;
            list += (list.empty() ? "" : ", ") + std::string(k);
        }
        if (!known) r.Fail(entry, "unknown key \"" + key + "\" (known: " + list + ")");
    }
}

// Reads the names of the kit's table, each of which must be a clip of the file.
class ClipNames {
public:
    ClipNames(const ContentReader& r, std::set<std::string> known) : r_(r), known_(std::move(known)) {}

    // A name standing alone (a list's item).
    std::string Name(const Json& value, const std::string& entry) const { return Known(r_.String(value, entry), entry); }
    // The name under `key` of the object at `entry`.
    std::string Name(const Json& object, const char* key, const std::string& entry) const {
        return Known(r_.String(object, key, entry), ContentReader::Key(entry, key));
    }

private:
    std::string Known(std::string name, const std::string& entry) const {
        if (!known_.count(name)) r_.Fail(entry, "no clip \"" + name + "\" in clips or kit.clips");
        return name;
    }

    const ContentReader& r_;
    std::set<std::string> known_;
};

}  // namespace

const WeaponSoundsContent* KitSoundsContent::ForWeapon(std::string_view code) const {
    for (const WeaponSoundsContent& w : weapons)
        if (w.weapon == code) return &w;
    return nullptr;
}

ClipsContent ParseClipsContent(std::string_view text, const std::string& file) {
    const ContentReader r(file);
    const Json doc = r.Document(text);
    ClipsContent out;
    out.click = ParseClip(r, r.Object(doc, "click", "document"), "click");
    std::set<std::string> seen;
    auto readClips = [&](const Json& list, const std::string& key, std::vector<ClipContent>& into) {
        for (std::size_t i = 0; i < list.size(); ++i) {
            const std::string entry = r.At(key, i);
            ClipContent c = ParseClip(r, list[i], entry);
            // The sound manager takes the first of two same-named clips; a second one would never play.
            if (!seen.insert(c.name).second) r.Fail(entry, "clip \"" + c.name + "\" is listed twice");
            into.push_back(std::move(c));
        }
    };
    readClips(r.Array(doc, "clips", "document", ContentReader::Size::Any), "clips", out.clips);

    const Json& kit = r.Object(doc, "kit", "document");
    OnlyKeys(r, kit, "kit",
             {"clips", "weapons", "footsteps", "player", "enemy", "teamMate", "explosions", "pickups"});
    KitSoundsContent& k = out.kit;
    readClips(r.Array(kit, "clips", "kit"), "kit.clips", k.clips);
    const ClipNames names(r, seen);

    // Per weapon of the shop, in any order, each exactly once.
    const Json& weapons = r.Array(kit, "weapons", "kit");
    for (std::size_t i = 0; i < weapons.size(); ++i) {
        const std::string entry = r.At("kit.weapons", i);
        const Json& w = weapons[i];
        OnlyKeys(r, w, entry, {"weapon", "fire", "reload", "switch", "aim"});
        WeaponSoundsContent s;
        s.weapon = r.String(w, "weapon", entry);
        if (GameConfiguration::WeaponNumber(s.weapon) == 0)
            r.Fail(r.Key(entry, "weapon"), "\"" + s.weapon + "\" is not a weapon of the shop");
        if (k.ForWeapon(s.weapon)) r.Fail(r.Key(entry, "weapon"), "\"" + s.weapon + "\" has a row already");
        s.fire = names.Name(w, "fire", entry);
        s.reload = names.Name(w, "reload", entry);
        s.switchTo = names.Name(w, "switch", entry);
        s.aim = names.Name(w, "aim", entry);
        k.weapons.push_back(std::move(s));
    }
    for (std::string_view code : GameConfiguration::WeaponCodes)
        if (!k.ForWeapon(code)) r.Fail("kit.weapons", "no row for " + std::string(code));

    const Json& steps = r.Array(kit, "footsteps", "kit");
    for (std::size_t i = 0; i < steps.size(); ++i) k.footsteps.push_back(names.Name(steps[i], r.At("kit.footsteps", i)));

    const Json& player = r.Object(kit, "player", "kit");
    OnlyKeys(r, player, "kit.player", {"land", "pain", "death"});
    k.land = names.Name(player, "land", "kit.player");
    k.playerPain = names.Name(player, "pain", "kit.player");
    k.playerDeath = names.Name(player, "death", "kit.player");

    auto character = [&](const char* key) {
        const std::string entry = r.Key("kit", key);
        const Json& c = r.Object(kit, key, "kit");
        OnlyKeys(r, c, entry, {"attack", "pain", "death"});
        return CharacterSoundsContent{names.Name(c, "attack", entry),
                                      names.Name(c, "pain", entry),
                                      names.Name(c, "death", entry)};
    };
    k.enemy = character("enemy");
    k.teamMate = character("teamMate");

    const Json& blasts = r.Object(kit, "explosions", "kit");
    OnlyKeys(r, blasts, "kit.explosions", {"grenade", "missile"});
    k.grenadeBlast = names.Name(blasts, "grenade", "kit.explosions");
    k.missileBlast = names.Name(blasts, "missile", "kit.explosions");

    const Json& pickups = r.Object(kit, "pickups", "kit");
    OnlyKeys(r, pickups, "kit.pickups", {"health", "coins", "ammo", "weapon"});
    k.healthPickup = names.Name(pickups, "health", "kit.pickups");
    k.coinsPickup = names.Name(pickups, "coins", "kit.pickups");
    k.ammoPickup = names.Name(pickups, "ammo", "kit.pickups");
    k.weaponPickup = names.Name(pickups, "weapon", "kit.pickups");
    return out;
}

ContentResult<ClipsContent> ReadClipsContent(const std::string& file, std::string_view text) {
    return ReadContent(file, text, ParseClipsContent);
}

ClipsContent LoadClipsContent() { return LoadContent(kClipsFile, ParseClipsContent); }
