// Everything the game's code needs from the engine core, in one include.
#pragma once

#include "platform/core/class_state.h"
#include "platform/core/input.h"
#include "platform/core/log.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/random.h"
#include "platform/core/routine.h"
#include "platform/core/runtime.h"
#include "platform/core/scene.h"
#include "platform/core/single_instance.h"
#include "platform/core/time.h"
#include "platform/net/web_request.h"
