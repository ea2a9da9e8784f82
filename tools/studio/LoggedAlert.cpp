/*
 * Turns an alert into one warning in the log, dropping its captions and callback.
 */
#include "studio/LoggedAlert.h"

#include "engine/runtime/Logger.h"

namespace vestiqora::studio {

void LoggedAlert::Show(std::string title, std::string message, std::vector<std::string>, Callback) {
    engine::Logger::LogWarning("Alert " + title + ": " + message);
}

}  // namespace vestiqora::studio
