// The system's share sheet: files (with a MIME type, or none) offered to the
// apps that take them. Share returns at once; what the user does with the
// sheet is never reported back.
#pragma once

#include <string>
#include <string_view>

namespace platform {

class ShareSheet {
public:
    virtual ~ShareSheet() = default;
    virtual void Clear() = 0;
    virtual void SetTitle(std::string_view title) = 0;
    virtual void SetSubject(std::string_view subject) = 0;
    // An empty MIME type lets the system guess from the file.
    virtual void AddFile(std::string_view path, std::string_view mimeType) = 0;
    virtual void Share() = 0;
};

}  // namespace platform
