// Outfit codes: a full outfit round-trips in well under 100 characters, and
// every damaged, mistyped or newer code is told apart.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/persistence/SaveData.h"
#include "app/share/OutfitCode.h"
#include "app/styledb/ItemTypes.h"
#include "codec/Base32.h"
#include "codec/Crc32.h"
#include "engine/runtime/Logger.h"

namespace {

using vestiqora::OutfitCode;
using vestiqora::SaveContext;
using Problem = OutfitCode::Problem;

// Every type but the one-piece (it shares the shirt's position), with ids as
// large as the tables' largest.
SaveContext FullOutfit() {
    SaveContext outfit;
    // Each type gets its own id, 17 below the one before (609, 592, 575 and so on), so two types
    // swapped in the code would show in the comparison.
    int32_t id = 609;
    for (std::string_view type : OutfitCode::kTypes) {
        if (type == "onepiece") continue;
        auto& state = outfit.itemStates[static_cast<std::size_t>(vestiqora::SaveData::ItemTypeToPos(type))];
        state.equipItemType = type;
        state.equipItemID = id;
        id -= 17;
    }
    outfit.hairPaletteIndex = 11;
    outfit.browPaletteIndex = 3;
    return outfit;
}

// The code's bytes with the body changed and the checksum made right again.
std::vector<std::byte> Resealed(std::vector<std::byte> bytes,
                                const std::function<void(std::vector<std::byte>&)>& edit) {
    // The last four bytes are the checksum. They come off before the edit, so edit sees only the
    // version and the body; bytes must hold at least four.
    bytes.resize(bytes.size() - 4);
    edit(bytes);
    // Computed after the edit, so the result passes the checksum test and the reader has to refuse
    // it for its content.
    const auto crc = vestiqora::codec::Crc32(bytes);
    // The checksum goes in with its highest byte first: shifts 24, 16, 8 and 0.
    for (int shift = 24; shift >= 0; shift -= 8)
        bytes.push_back(static_cast<std::byte>((crc >> shift) & 0xFFu));
    return bytes;
}

TEST(OutfitCode, AFullOutfitRoundTripsInWellUnderAHundredCharacters) {
    const SaveContext outfit = FullOutfit();
    std::string problem;
    const auto text = OutfitCode::ToText(outfit, problem);
    ASSERT_TRUE(text) << problem;
    EXPECT_LT(text->size(), 100u) << *text;
    const auto decoded = OutfitCode::FromText(*text);
    ASSERT_EQ(decoded.problem, Problem::None) << decoded.detail;
    EXPECT_EQ(*decoded.outfit, outfit);

    // An outfit with nothing set must also survive packing, not just a full one.
    SaveContext empty;
    const auto bytes = OutfitCode::Pack(empty, problem);
    ASSERT_TRUE(bytes);
    EXPECT_EQ(*OutfitCode::Unpack(*bytes).outfit, empty);
}

TEST(OutfitCode, EveryTypeWornAtAPositionHasItsPlaceInTheCode) {
    // A type added to the item table with a position but not to kTypes fails here, and the message
    // names it.
    for (const auto& type : vestiqora::ItemTypes::All()) {
        if (type.position == vestiqora::EquipPosition::None) continue;
        EXPECT_NE(std::ranges::find(OutfitCode::kTypes, type.type), OutfitCode::kTypes.end()) << type.type;
    }
}

TEST(OutfitCode, DamagedMistypedAndNewerCodesAreToldApart) {
    std::string problem;
    const auto bytes = *OutfitCode::Pack(FullOutfit(), problem);
    const auto text = vestiqora::codec::EncodeBase32(bytes);
    std::string typo = text;
    // The replacement is another Base32 letter, so the text still decodes to bytes and the error
    // has to be caught by the checksum.
    typo[7] = typo[7] == 'A' ? 'B' : 'A';
    struct Case {
        const char* what;
        std::vector<std::byte> bytes;
        Problem problem;
    };
    // Byte 0 is the version. The resealed cases carry a right checksum, so they reach the later
    // checks; the cut code does not, because its last four bytes are no longer the checksum. Three
    // bytes cannot even hold a checksum, which counts as damage.
    const Case cases[] = {
        {"a typing error", *vestiqora::codec::DecodeBase32(typo, problem), Problem::WrongChecksum},
        {"a cut code", {bytes.begin(), bytes.end() - 1}, Problem::WrongChecksum},
        {"too short for anything", {bytes.begin(), bytes.begin() + 3}, Problem::Damaged},
        {"a newer version", Resealed(bytes, [](auto& b) { b[0] = std::byte{2}; }), Problem::NewerVersion},
        {"version 0", Resealed(bytes, [](auto& b) { b[0] = std::byte{0}; }), Problem::Damaged},
        {"a byte left over", Resealed(bytes, [](auto& b) { b.push_back(std::byte{0}); }), Problem::Damaged},
        {"cut before the palettes", Resealed(bytes, [](auto& b) { b.resize(6); }), Problem::Damaged},
        // Byte 1 holds the presence bits of hair ... onepiece: shirt and one-piece both.
        {"two items at one position", Resealed(bytes, [](auto& b) { b[1] |= std::byte{0x10}; }),
         Problem::Damaged},
    };
    for (const auto& c : cases) {
        const auto decoded = OutfitCode::Unpack(c.bytes);
        EXPECT_EQ(decoded.problem, c.problem) << c.what << ": " << decoded.detail;
        // A refused code must never hand out a partly read outfit.
        EXPECT_FALSE(decoded.outfit) << c.what;
    }
    // The spaces and the exclamation mark are not Base32, so this fails before there are any bytes
    // to check.
    EXPECT_EQ(OutfitCode::FromText("not a code!").problem, Problem::Damaged);
}

TEST(OutfitCode, OutfitsNoCodeCanHoldAreRefusedWithTheReason) {
    engine::LogCapture log;  // the wrong type's lookup logs
    struct Case {
        const char* what;
        std::function<void(SaveContext&)> edit;
    };
    // The negative id is -7 because -1 stands for an empty position and would be valid. The huge
    // palette is one past the largest number a code can hold.
    const Case cases[] = {
        {"a type at another position", [](SaveContext& o) { o.itemStates[0].equipItemType = "hat"; }},
        {"an unknown type", [](SaveContext& o) { o.itemStates[1].equipItemType = "sight"; }},
        {"a negative id", [](SaveContext& o) { o.itemStates[0].equipItemID = -7; }},
        {"a negative palette", [](SaveContext& o) { o.browPaletteIndex = -1; }},
        {"a huge palette", [](SaveContext& o) { o.hairPaletteIndex = OutfitCode::kMaxNumber + 1; }},
    };
    for (const auto& c : cases) {
        // A fresh outfit for each case keeps one edit from hiding behind another.
        SaveContext outfit = FullOutfit();
        c.edit(outfit);
        // Declared inside the loop so that a reason left by an earlier case cannot satisfy the
        // check below.
        std::string problem;
        EXPECT_FALSE(OutfitCode::Pack(outfit, problem)) << c.what;
        EXPECT_FALSE(problem.empty()) << c.what;
    }
}

}  // namespace
