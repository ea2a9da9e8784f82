// The outfit as a few dozen bytes: what is worn (type and id at every equip
// position) and the two palette choices, packed and closed by a CRC-32. The
// bytes travel in an outfit card's PNG chunk and, in base32, as the outfit
// code a person pastes. Camera pose and the per-item colours and poses are
// not carried: the app never sets the latter, and the camera is the
// receiver's own.
//
// Layout (bits, most significant first): version (8), one presence bit per
// type of kTypes, then for each present type its id, then the hair and the
// eyebrow palette index, zero bits to the byte, and the CRC-32 (zlib's) of
// all that as 4 big-endian bytes. The CRC stays the last 4 bytes in every
// version, so a newer code is told apart from a damaged one. Numbers are
// written in groups of 3 bits, most significant first, each after a bit
// that says whether another group follows: 0-7 take 4 bits, up to 511 take 12.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/persistence/SaveContext.h"

namespace vestiqora {

class OutfitCode {
public:
    static constexpr std::uint8_t kVersion = 1;
    // The item types in code order. Fixed for version 1: a change needs a new version.
    static constexpr std::array<std::string_view, 32> kTypes{
        "hair",
        "hat",
        "shirts",
        "onepiece",
        "skirts",
        "socks",
        "shoes",
        "eyebrow",
        "mascara",
        "eyeshadow",
        "cheek",
        "lens",
        "lips",
        "tatoo",
        "glasses",
        "earring",
        "necklace",
        "left_bracelet",
        "right_bracelet",
        "hand_prop",
        "bag",
        "wing",
        "etc",
        "facial",
        "animation",
        "underwear",
        "skin",
        "eyeshadow_color",
        "neck_kara",
        "eyeball",
        "cheek_color",
        "bg",
    };
    // Ids and palette indices above this are not written (no table comes near).
    static constexpr std::int32_t kMaxNumber = (1 << 24) - 1;

    enum class Problem { None, Damaged, WrongChecksum, NewerVersion };
    struct Decoded {
        // Items and palette indices only; everything else at its default.
        std::optional<SaveContext> outfit;
        Problem problem = Problem::None;
        std::string detail;  // what was wrong, for the log
    };

    // nullopt with problem set for an outfit no code can hold: a worn item
    // whose type is unknown or belongs to another position, a negative or
    // huge id or palette index.
    static std::optional<std::vector<std::byte>> Pack(const SaveContext& outfit, std::string& problem);
    static Decoded Unpack(std::span<const std::byte> bytes);

    static std::optional<std::string> ToText(const SaveContext& outfit, std::string& problem);
    static Decoded FromText(std::string_view text);
};

}  // namespace vestiqora
