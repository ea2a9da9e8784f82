// The system's pasteboard (clipboard): the text the user copied last, which
// the app reads when asked to import what was copied (an outfit code, or
// the file of an outfit card copied in a file manager).
#pragma once

#include <optional>
#include <string>

namespace platform {

class Pasteboard {
public:
    virtual ~Pasteboard() = default;
    // The copied text; nullopt when there is none (or no pasteboard).
    virtual std::optional<std::string> Text() = 0;
};

}  // namespace platform
