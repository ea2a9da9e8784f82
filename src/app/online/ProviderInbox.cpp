/*
 * Decides whether a provider's answer still counts: it must be the first accepted one and belong
 * to the newest request.
 */
#include "app/online/ProviderInbox.h"

#include "engine/runtime/Logger.h"

namespace vestiqora {

ProviderInbox::ProviderInbox(engine::MainThreadQueue& mainThread, std::string name)
    : queue(mainThread), providerName(std::move(name)) {}

bool ProviderInbox::Accept(std::uint64_t latest, std::uint64_t request, bool answered,
                           const std::string& name) {
    // Expect sets this flag only on acceptance, so repeated answers to an already superseded
    // request fall to the next test.
    if (answered) {
        engine::Logger::LogWarning(name + " answered a sign-in twice; the second answer is ignored");
        return false;
    }
    if (request != latest) {
        engine::Logger::LogWarning(name + " answered a sign-in that was given up; the answer is ignored");
        return false;
    }
    return true;
}

}  // namespace vestiqora
