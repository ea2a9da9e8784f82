// Desktop link opener: the desktop's opener (xdg-open) gets the link when it
// is installed and a display is set; otherwise the link is only logged, so
// headless runs never start a browser.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

#include "platform/links/LinkOpener.h"

namespace platform {

class DesktopLinkOpener final : public LinkOpener {
public:
    void OpenURL(std::string_view url) override;

    // The first executable named program in the folders of PATH.
    static std::optional<std::filesystem::path> FindProgram(std::string_view program, std::string_view path);
};

}  // namespace platform
