// The desktop's pasteboard read through the clipboard tool of the session:
// wl-paste on Wayland, xclip or xsel on X11. Without a display or a tool
// there is no text. The tools are started with fixed arguments, never a
// shell, and at most kMaxBytes of their output is kept.
#pragma once

#include <cstddef>

#include "platform/pasteboard/Pasteboard.h"

namespace platform {

class DesktopPasteboard final : public Pasteboard {
public:
    static constexpr std::size_t kMaxBytes = 64 * 1024;
    std::optional<std::string> Text() override;
};

}  // namespace platform
