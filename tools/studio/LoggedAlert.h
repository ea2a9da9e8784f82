// The studio's alert: it has no screen to show one on, so the alert is
// written to the log and no button is ever pressed.
#pragma once

#include "platform/alert/NativeAlert.h"

namespace vestiqora::studio {

class LoggedAlert final : public platform::NativeAlert {
public:
    void Show(std::string title, std::string message, std::vector<std::string> captions,
              Callback callback) override;
};

}  // namespace vestiqora::studio
