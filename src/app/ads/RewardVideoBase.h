// A rewarded-video placement of one network and the result callback of its
// last show, which the network's later events call.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "app/ads/AdSetting.h"
#include "engine/runtime/Logger.h"
#include "platform/ads/AdSdk.h"

namespace vestiqora {

class RewardVideoBase {
public:
    // true: the reward was earned; false: closed, skipped, failed or left.
    using ResultCallback = std::function<void(bool)>;

    virtual ~RewardVideoBase() = default;
    virtual void Initialize(const AdSource& source) = 0;
    virtual void Request() = 0;
    virtual bool IsRewardVideoLoaded() = 0;
    virtual void Show(ResultCallback resultCallback) = 0;

    const ResultCallback& RewardVideoResult() const { return _resultCallback; }

    std::string appID;

    // The show this source started last (0: none), whose events alone count.
    std::uint64_t ShownId() const { return shownId; }

protected:
    // A reward belongs to its show: results of another show, or of a load
    // (whose failure says nothing about the video being watched), are
    // logged and dropped. A copy of the callback runs, so a callback that
    // starts another show cannot pull itself away.
    void Result(const platform::AdEvent& event, bool isComplete) const {
        if (event.show == 0 || event.show != shownId) {
            engine::Logger::Log("reward result " + std::string(isComplete ? "true" : "false") + " of " +
                                (event.show ? "show " + std::to_string(event.show) : std::string("a load")) +
                                " ignored; " + appID + " shows " + std::to_string(shownId));
            return;
        }
        if (auto callback = _resultCallback) callback(isComplete);
    }

    ResultCallback _resultCallback;
    std::uint64_t shownId = 0;
};

}  // namespace vestiqora
