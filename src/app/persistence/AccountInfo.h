// The account record kept in "vestiqora.acc": how the user signed in, the
// first-run and agreement flags, the sound switches and the time of the last
// daily reward. Coins, ids and shop progress live in the preference store
// (AccountSave) and are reached through SaveData.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace vestiqora {

class AccountInfo {
public:
    // Bumped whenever the byte layout changes; older layouts are refused.
    static constexpr std::uint32_t kEncodingVersion = 1;

    // A wall-clock date and time without a zone: the reward is granted at
    // the device's local time and compared with the server's date shifted
    // into the same local frame.
    using DateTime = std::chrono::local_seconds;

    // 1983-10-17 08:00, so that the first daily reward is always due.
    static constexpr DateTime DefaultLastDailyReward() {
        using namespace std::chrono;
        return local_days{year{1983} / October / 17} + hours{8};
    }

    int32_t SaveVersion = 0;
    int32_t loginAccountType = 0;  // 0 not signed in, 1 "google", 2 "facebook", 3 Apple
    bool IsFirstLogin = true;
    bool IsUserAgreed = false;
    bool BgmPlay = true;
    bool EffectPlay = true;
    DateTime lastDailyReward = DefaultLastDailyReward();

    bool operator==(const AccountInfo&) const = default;

    std::vector<std::byte> Encode() const;
    // nullopt for anything but exactly one record of this version.
    static std::optional<AccountInfo> Decode(std::span<const std::byte> bytes);
};

}  // namespace vestiqora
