// What the window draws over the world for the player, besides the game's own UI: the
// cross-hair (not while the scope is up) and the minimap kit's items as a corner map around
// the player, turned with the view.
#pragma once

struct ImDrawList;

namespace squad::desktop {

struct Looks;

// Draws nothing outside a mission (no player in the scene).
void DrawViewOverlays(ImDrawList& list, int width, int height, const Looks& looks);

}  // namespace squad::desktop
