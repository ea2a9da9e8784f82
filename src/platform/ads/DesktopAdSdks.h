// The four networks' desktop stand-ins, made from the settings, as the
// runner hands them to the app.
#pragma once

#include <array>
#include <memory>
#include <string_view>

#include "platform/ads/DesktopAdSdk.h"

namespace platform {

class DesktopAdSdks final : public AdSdks {
public:
    explicit DesktopAdSdks(const Settings& settings);

    AdSdk* Find(std::string_view networkName) override;
    // The stand-in itself, for scripts that change its outcomes or fill.
    DesktopAdSdk* Get(std::string_view networkName);
    // Every stand-in's time, once a frame.
    void AdvanceTo(double seconds);
    // The stand-in playing an ad now, if any (the overlay draws it).
    DesktopAdSdk* Playing() const;
    // The network name of a stand-in of this set.
    std::string_view NameOf(const DesktopAdSdk& sdk) const;
    // The stand-in whose banner is on screen, if any.
    DesktopAdSdk* ShowingBanner() const;

private:
    struct Entry {
        std::string_view name;
        std::unique_ptr<DesktopAdSdk> sdk;
    };
    std::array<Entry, 4> sdks;
};

}  // namespace platform
