// Desktop link opener: the desktop's opener gets the link when it is
// installed and a display is set; otherwise the link is only logged, so
// headless runs never start a browser.
#pragma once

#include <string_view>

#include "platform/links/LinkOpener.h"

namespace platform {

class DesktopLinkOpener final : public LinkOpener {
public:
    void OpenURL(std::string_view url) override;
};

}  // namespace platform
