// Carries one ad SDK's events from the SDK's threads to the main thread,
// where the adapter acts on them. Events still on their way when the
// adapter goes are dropped there.
#pragma once

#include <functional>
#include <memory>

#include "platform/ads/AdSdk.h"
#include "platform/http/HttpClient.h"

namespace vestiqora {

class AdEventRelay {
public:
    using Handler = std::function<void(const platform::AdEvent&)>;

    AdEventRelay(platform::AdSdk& sdk, const platform::MainThreadPoster& post, Handler handler);
    ~AdEventRelay();
    AdEventRelay(const AdEventRelay&) = delete;
    AdEventRelay& operator=(const AdEventRelay&) = delete;

private:
    platform::AdSdk& sdk;
    std::shared_ptr<Handler> handler;
};

}  // namespace vestiqora
