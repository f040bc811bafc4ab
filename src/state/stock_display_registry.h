// Who has seen the latest "stock changed" raise (GameConfiguration::isGrenadeMediBuy).
//
// Several displays poll the flag each frame (the grenade and medikit screen, the player's
// medikit counter, the mission's grenade counter). With one shared bool the first display
// to look would lower it and the others would miss the change, so each display registers
// while it is active and the flag comes down only once every registered display has seen
// the raise, in whatever order they run.
//
// A display:
//   void OnEnable() override  { GameConfiguration::RegisterStockDisplay(this); }
//   void OnDisable() override { GameConfiguration::UnregisterStockDisplay(this); }
//   void Update() override    { if (GameConfiguration::StockChangedFor(this)) { re-read, show } }
//
// Choices:
// - With no display registered, a raise stays up until a display registers and sees it, as
//   a lone flag would: nothing is lost, and the late display refreshes once more (it reads
//   the store anyway).
// - A display that registers while the flag is up has not seen it yet, so it refreshes.
// - An unregistered caller is told the flag's state without counting towards the lowering;
//   if nobody is registered it lowers the flag itself (the old single-reader behaviour).
// - A raise made by writing the flag directly is noticed too: a raised flag that every
//   registered display has already seen can only be a fresh raise.
#pragma once

#include <cstddef>

#include "platform/engine.h"

class StockDisplayRegistry {
public:
    static void Register(engine::Behaviour* display);
    static void Unregister(engine::Behaviour* display);
    static bool IsRegistered(const engine::Behaviour* display);
    static std::size_t RegisteredCount();

    // Raises the flag; every registered display has yet to see it.
    static void Raise();
    // True once per raise for each registered display; lowers the flag after the last one.
    static bool ChangedFor(engine::Behaviour* display);
};
