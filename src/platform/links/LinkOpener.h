// Hands a link (mailto:, market:, https:) to the system, which opens it in
// the app that handles it; whether one exists is the system's business.
#pragma once

#include <string_view>

namespace platform {

class LinkOpener {
public:
    virtual ~LinkOpener() = default;
    virtual void OpenURL(std::string_view url) = 0;
};

}  // namespace platform
