// A rewarded-video placement of one network and the result callback of its
// last show, which the network's later events call.
#pragma once

#include <functional>
#include <string>

#include "app/ads/AdSetting.h"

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

protected:
    // A copy runs, so a callback that starts another show cannot pull itself away.
    void Result(bool isComplete) const {
        if (auto callback = _resultCallback) callback(isComplete);
    }

    ResultCallback _resultCallback;
};

}  // namespace vestiqora
