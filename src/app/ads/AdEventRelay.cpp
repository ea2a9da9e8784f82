/*
 * Posts each SDK event as a task holding only a weak pointer to the handler, so a task that runs
 * after the relay is destroyed does nothing.
 */
#include "app/ads/AdEventRelay.h"

namespace vestiqora {

AdEventRelay::AdEventRelay(platform::AdSdk& adSdk, const platform::MainThreadPoster& post, Handler onEvent)
    : sdk(adSdk), handler(std::make_shared<Handler>(std::move(onEvent))) {
    sdk.SetListener([post, weak = std::weak_ptr<Handler>(handler)](const platform::AdEvent& event) {
        post([weak, event] {
            if (auto alive = weak.lock()) (*alive)(event);
        });
    });
}

AdEventRelay::~AdEventRelay() { sdk.SetListener(nullptr); }

}  // namespace vestiqora
