// What the window the renderer draws into looks like when it opens.
#pragma once

#include <string>

namespace engine {

struct WindowSettings {
    std::string title = "Vestiqora";
    // In screen coordinates; the drawable may have more pixels on a high-DPI display.
    int width = 540;
    int height = 960;
    bool hidden = false;
    bool resizable = true;
};

}  // namespace engine
