// The build list: every scene of the game by name, in build order. A scene's position is
// its build index (SceneManager::LoadScene(int)); `drive` boots scenes from here.
#pragma once

#include <vector>

#include "platform/core/scene.h"

std::vector<engine::SceneEntry> BuildList();
