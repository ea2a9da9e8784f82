// The platform's alert dialog: a title, a message and one button per
// caption; the callback gets the caption of the button pressed.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace platform {

class NativeAlert {
public:
    using Callback = std::function<void(const std::string& caption)>;

    virtual ~NativeAlert() = default;
    virtual void Show(std::string title, std::string message, std::vector<std::string> captions,
                      Callback callback) = 0;
};

}  // namespace platform
