/*
 * Collects file paths until Share hands them one at a time to DesktopOpener; they stay listed
 * afterwards, so Clear must precede a new set.
 */
#include "platform/share/DesktopShareSheet.h"

#include "platform/links/DesktopOpener.h"
#include "platform/log/PlatformLog.h"

namespace platform {

void DesktopShareSheet::Clear() {
    title.clear();
    subject.clear();
    files.clear();
}

void DesktopShareSheet::AddFile(std::string_view path, std::string_view) { files.emplace_back(path); }

void DesktopShareSheet::Share() {
    for (const auto& file : files)
        if (!DesktopOpener::Open(file)) LogWarning("Share: " + file);
}

}  // namespace platform
