// The first-person kit in one include.
#pragma once

#include "platform/kits/fps/characters.h"
#include "platform/kits/fps/explosives.h"
#include "platform/kits/fps/kit_audio.h"
#include "platform/kits/fps/kit_hooks.h"
#include "platform/kits/fps/pickups.h"
#include "platform/kits/fps/player.h"
#include "platform/kits/fps/templates.h"
#include "platform/kits/fps/waves.h"
#include "platform/kits/fps/weapons.h"
