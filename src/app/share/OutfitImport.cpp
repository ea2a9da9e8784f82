/*
 * Decides whether an outfit from a card or a pasted code can be worn here. Both entry points
 * decode to the same form and meet in Check, which tests the decoding result, the combination of
 * clothes, the ids and finally the locks. The first three refuse the whole outfit; a lock only
 * removes its item. The account is read but not changed: the caller receives the outfit and a
 * notice in the Result.
 */
#include "app/share/OutfitImport.h"

#include <algorithm>

#include "app/persistence/SaveData.h"
#include "app/styledb/StyleDB.h"
#include "platform/image/PngChunks.h"

namespace vestiqora {
namespace {

template <class Record>
bool HasIndex(const std::vector<Record>* list, int32_t index) {
    // A table that is not there counts as having no match, so its ids end up unknown.
    return list && std::ranges::any_of(*list, [&](const Record& r) { return r.index == index; });
}

bool KnownItem(const ItemState& state) {
    // Expressions and eyeballs are looked up in tables of their own; other types go through the
    // item table, where the record's type must match as well.
    if (state.equipItemType == "facial") return HasIndex(StyleDB::Expressions(), state.equipItemID);
    if (state.equipItemType == "eyeball") return HasIndex(StyleDB::Eyeballs(), state.equipItemID);
    const ItemDB* record = StyleDB::GetItemDB(state.equipItemID, state.equipItemType);
    return record && record->type == state.equipItemType;
}

// Items that come with a content package are worn once the account has it.
bool InSomePackage(const ItemState& state) {
    const auto* packages = StyleDB::PackageList();
    if (!packages) return false;
    return std::ranges::any_of(*packages, [&](const Package& p) {
        const std::pair<const std::string*, int32_t> pairs[] = {{&p.type1, p.index1}, {&p.type2, p.index2},
                                                                {&p.type3, p.index3}, {&p.type4, p.index4},
                                                                {&p.type5, p.index5}, {&p.type6, p.index6}};
        // Type and index must match within the same pair: a package with hat 5 and bag 7 does not
        // hold hat 7.
        return std::ranges::any_of(pairs, [&](const auto& pair) {
            return pair.second == state.equipItemID && *pair.first == state.equipItemType;
        });
    });
}

std::string Named(const ItemState& state) {
    return state.equipItemType + " " + std::to_string(state.equipItemID);
}

// Leaves outfit empty, which is what Refused() tests.
OutfitImport::Result Refusal(int32_t notice, std::string detail, std::vector<std::string> items = {}) {
    OutfitImport::Result result;
    result.notice = notice;
    result.detail = std::move(detail);
    result.items = std::move(items);
    return result;
}

}  // namespace

OutfitImport::Result OutfitImport::FromCard(std::span<const std::byte> file, const SaveData& account) {
    const auto chunk = platform::FindPngChunk(file, kCardChunk);
    switch (chunk.status) {
        case platform::ChunkStatus::Found:
            return Check(OutfitCode::Unpack(chunk.payload), account);
        case platform::ChunkStatus::NotPng:
            return Refusal(kNoOutfit, chunk.problem);
        case platform::ChunkStatus::Absent:
            return Refusal(kNoOutfit, "the picture carries no outfit");
        // Leaves the switch for the shared refusal below, with the chunk reader's own reason.
        case platform::ChunkStatus::Damaged:
            break;
    }
    return Refusal(kDamaged, chunk.problem);
}

OutfitImport::Result OutfitImport::FromCode(std::string_view code, const SaveData& account) {
    return Check(OutfitCode::FromText(code), account);
}

OutfitImport::Result OutfitImport::Check(OutfitCode::Decoded decoded, const SaveData& account) {
    switch (decoded.problem) {
        case OutfitCode::Problem::None:
            break;
        case OutfitCode::Problem::Damaged:
            return Refusal(kDamaged, decoded.detail);
        case OutfitCode::Problem::WrongChecksum:
            return Refusal(kWrongChecksum, decoded.detail);
        case OutfitCode::Problem::NewerVersion:
            return Refusal(kNewerVersion, decoded.detail);
    }
    // Relies on Problem::None coming with an outfit, as Unpack returns it; another caller of Check
    // must keep to that.
    SaveContext outfit = std::move(*decoded.outfit);
    // The dressing screen never lets a one-piece and a skirt be worn together.
    const ItemState& upper = outfit.itemStates[static_cast<std::size_t>(ToPos(EquipPosition::UpperCloth))];
    const ItemState& middle = outfit.itemStates[static_cast<std::size_t>(ToPos(EquipPosition::MiddleCloth))];
    if (upper.equipItemType == "onepiece" && middle.equipItemID != -1)
        return Refusal(kDamaged, "a one-piece and a skirt together");
    // Collects every unknown id before refusing, so the notice can name them all at once. The
    // palettes are tested against one shared table and are listed by name, such as "hair palette
    // 40".
    std::vector<std::string> unknown;
    for (const ItemState& state : outfit.itemStates)
        if (state.equipItemID != -1 && !KnownItem(state)) unknown.push_back(Named(state));
    for (const auto& [name, index] : {std::pair{"hair palette", outfit.hairPaletteIndex},
                                      std::pair{"eyebrow palette", outfit.browPaletteIndex}})
        if (!HasIndex(StyleDB::Pallets(), index))
            unknown.push_back(std::string(name) + " " + std::to_string(index));
    if (!unknown.empty()) return Refusal(kUnknownItems, "unknown ids", std::move(unknown));

    Result result;
    for (ItemState& state : outfit.itemStates) {
        // Empty positions, items in no package and items the account already has stay as they are.
        if (state.equipItemID == -1 || !InSomePackage(state) ||
            account.IsItemPurchased(state.equipItemType, state.equipItemID))
            continue;
        // Named before the reset on the next line, which wipes the type and id the text is made
        // from.
        result.items.push_back(Named(state));
        state = ItemState{};
    }
    // With one locked hat among five items the result wears the other four, lists the hat and
    // carries notice 301; with no locks the notice is 300.
    result.notice = result.items.empty() ? kImported : kImportedWithLocked;
    result.outfit = std::move(outfit);
    return result;
}

}  // namespace vestiqora
