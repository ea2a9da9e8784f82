/*
 * Passes a link to DesktopOpener and logs it as a warning when no opener was started.
 */
#include "platform/links/DesktopLinkOpener.h"

#include <string>

#include "platform/links/DesktopOpener.h"
#include "platform/log/PlatformLog.h"

namespace platform {

void DesktopLinkOpener::OpenURL(std::string_view url) {
    if (!DesktopOpener::Open(url)) LogWarning("Open link: " + std::string(url));
}

}  // namespace platform
