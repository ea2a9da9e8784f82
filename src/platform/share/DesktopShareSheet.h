// Desktop share sheet: each file goes to the desktop's opener when a display
// exists; otherwise it is logged as "Share: PATH".
#pragma once

#include <string>
#include <vector>

#include "platform/share/ShareSheet.h"

namespace platform {

class DesktopShareSheet final : public ShareSheet {
public:
    void Clear() override;
    void SetTitle(std::string_view title) override { this->title = title; }
    void SetSubject(std::string_view subject) override { this->subject = subject; }
    void AddFile(std::string_view path, std::string_view mimeType) override;
    void Share() override;

private:
    std::string title;
    std::string subject;
    std::vector<std::string> files;
};

}  // namespace platform
