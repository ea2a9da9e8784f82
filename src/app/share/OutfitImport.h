// Checks an outfit from outside (a card's bytes or a pasted code) against
// this app's tables and the account before anything is changed: a damaged
// or newer code, a checksum that does not match, an item or palette id the
// tables do not have refuse the whole outfit. Items of content packages the
// account has not unlocked are left out and listed as locked.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/persistence/SaveContext.h"
#include "app/share/OutfitCode.h"

namespace vestiqora {

class SaveData;

class OutfitImport {
public:
    // The private chunk of an outfit card (ancillary, private, safe to copy).
    static constexpr std::string_view kCardChunk = "vqOf";

    // Texts of the notices (string table indices).
    static constexpr int32_t kImported = 300;
    static constexpr int32_t kImportedWithLocked = 301;  // {0}: the locked items
    static constexpr int32_t kDamaged = 302;
    static constexpr int32_t kWrongChecksum = 303;
    static constexpr int32_t kNewerVersion = 304;
    static constexpr int32_t kUnknownItems = 305;  // {0}: the unknown ids
    static constexpr int32_t kNoOutfit = 306;

    struct Result {
        // What to wear, locked items left out; none when refused.
        std::optional<SaveContext> outfit;
        // "type id" of each item left out as locked, or each unknown id.
        std::vector<std::string> items;
        int32_t notice = kDamaged;
        std::string detail;  // the reason, for the log

        bool Refused() const { return !outfit; }
    };

    // The bytes of a card file: a PNG carrying the outfit chunk.
    static Result FromCard(std::span<const std::byte> file, const SaveData& account);
    static Result FromCode(std::string_view code, const SaveData& account);
    static Result Check(OutfitCode::Decoded decoded, const SaveData& account);
};

}  // namespace vestiqora
