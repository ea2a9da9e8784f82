// A native alert that records every show; the test answers the last one.
#pragma once

#include <string>
#include <vector>

#include "platform/alert/NativeAlert.h"

namespace testsupport {

class FakeNativeAlert final : public platform::NativeAlert {
public:
    struct Shown {
        std::string title;
        std::string message;
        std::vector<std::string> captions;
        Callback callback;
    };

    void Show(std::string title, std::string message, std::vector<std::string> captions,
              Callback callback) override {
        shows.push_back({std::move(title), std::move(message), std::move(captions), std::move(callback)});
    }

    // Presses the button of the last alert shown, as the user would.
    void Answer(const std::string& caption) {
        auto callback = shows.back().callback;
        if (callback) callback(caption);
    }

    std::vector<Shown> shows;
};

}  // namespace testsupport
