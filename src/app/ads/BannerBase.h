// A banner placement of one network, as the ad manager drives it.
#pragma once

#include <string>

#include "app/ads/AdSetting.h"

namespace vestiqora {

class BannerBase {
public:
    virtual ~BannerBase() = default;
    virtual void Initialize(const AdSource& source) = 0;
    virtual void Request() = 0;
    virtual void Show() = 0;
    virtual void Stop() = 0;

    std::string appID;
};

}  // namespace vestiqora
