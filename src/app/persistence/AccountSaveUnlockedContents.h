// The reward-shop progress kept as one byte string under the preference
// "UnlockedContents": stamps per shop offer in the order they were first
// added, unlocked packages, unlocked (item type, index) pairs and unlocked
// colour buttons.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace vestiqora {

class AccountSaveUnlockedContents {
public:
    // Bumped whenever the byte layout changes; older layouts are refused.
    static constexpr std::uint32_t kEncodingVersion = 1;

    // (shop offer index, stamps); one entry per offer. A vector keeps the
    // first-added order that the shop and the server copy visit them in.
    std::vector<std::pair<int32_t, int32_t>> itemStampCount;
    std::vector<int32_t> unlockedPackages;                       // duplicates possible
    std::vector<std::pair<std::string, int32_t>> unlockedItems;  // no duplicates
    std::vector<int32_t> customColor;                            // duplicates possible

    bool operator==(const AccountSaveUnlockedContents&) const = default;

    std::vector<std::byte> Encode() const;
    // nullopt for anything but exactly one record of this version whose
    // stamp offers and item pairs are unique.
    static std::optional<AccountSaveUnlockedContents> Decode(std::span<const std::byte> bytes);
};

}  // namespace vestiqora
