// Every screen id of the state machine with the screen class that serves it,
// in registration order. Adding a screen is one line of the table; a
// compile-time check keeps the table naming every UIState exactly once.
#pragma once

#include <memory>
#include <span>

#include "app/core/GameContext.h"
#include "app/core/UIState.h"

namespace vestiqora {

struct ScreenEntry {
    UIState state;
    // nullptr while the id has no screen: switching to it changes nothing.
    std::unique_ptr<GameContext::Screen> (*make)(GameContext&);
};

std::span<const ScreenEntry> ScreenCatalogue();

}  // namespace vestiqora
