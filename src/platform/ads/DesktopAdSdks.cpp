#include "platform/ads/DesktopAdSdks.h"

namespace platform {
namespace {

std::unique_ptr<DesktopAdSdk> Make(const Settings& settings, std::string_view name, AdDialect dialect) {
    return std::make_unique<DesktopAdSdk>(dialect, DesktopAdSdk::OptionsFrom(settings, name));
}

}  // namespace

DesktopAdSdks::DesktopAdSdks(const Settings& settings)
    : sdks{Entry{"admob", Make(settings, "admob", AdDialect::AdMob)},
           Entry{"applovin", Make(settings, "applovin", AdDialect::AppLovin)},
           Entry{"fbaudiencenetwork", Make(settings, "fbaudiencenetwork", AdDialect::AudienceNetwork)},
           Entry{"plumoads", Make(settings, "plumoads", AdDialect::Plumo)}} {}

AdSdk* DesktopAdSdks::Find(std::string_view networkName) { return Get(networkName); }

DesktopAdSdk* DesktopAdSdks::Get(std::string_view networkName) {
    for (auto& entry : sdks)
        if (entry.name == networkName) return entry.sdk.get();
    return nullptr;
}

void DesktopAdSdks::AdvanceTo(double seconds) {
    for (auto& entry : sdks) entry.sdk->AdvanceTo(seconds);
}

// Array order decides if two play at once: admob is found before applovin.
DesktopAdSdk* DesktopAdSdks::Playing() const {
    for (const auto& entry : sdks)
        if (entry.sdk->NowPlaying()) return entry.sdk.get();
    return nullptr;
}

std::string_view DesktopAdSdks::NameOf(const DesktopAdSdk& sdk) const {
    for (const auto& entry : sdks)
        if (entry.sdk.get() == &sdk) return entry.name;
    return {};
}

DesktopAdSdk* DesktopAdSdks::ShowingBanner() const {
    for (const auto& entry : sdks)
        if (entry.sdk->ShownBanner()) return entry.sdk.get();
    return nullptr;
}

}  // namespace platform
