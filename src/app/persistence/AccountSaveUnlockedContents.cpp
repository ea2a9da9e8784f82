/*
 * Converts the reward-shop progress to and from bytes as four lists, each a length followed by its
 * elements. Decode reads them in the order Encode writes them and leaves most error checks to the
 * reader's failed state. Broken input is therefore reported once, at the end, and a partly filled
 * result is dropped.
 */
#include "app/persistence/AccountSaveUnlockedContents.h"

#include <set>

#include "app/persistence/RecordReader.h"
#include "app/persistence/RecordWriter.h"

namespace vestiqora {

std::vector<std::byte> AccountSaveUnlockedContents::Encode() const {
    RecordWriter writer;
    writer.U32(kEncodingVersion);
    writer.Count(itemStampCount.size());
    for (const auto& [offer, count] : itemStampCount) {
        writer.I32(offer);
        writer.I32(count);
    }
    writer.Count(unlockedPackages.size());
    for (auto package : unlockedPackages) writer.I32(package);
    writer.Count(unlockedItems.size());
    for (const auto& [type, index] : unlockedItems) {
        writer.String(type);
        writer.I32(index);
    }
    writer.Count(customColor.size());
    for (auto color : customColor) writer.I32(color);
    return writer.Take();
}

std::optional<AccountSaveUnlockedContents> AccountSaveUnlockedContents::Decode(
    std::span<const std::byte> bytes) {
    // This value has no checksum around it, so the decoder is the only guard:
    // besides the layout it checks the two uniqueness rules the record keeps.
    RecordReader reader(bytes);
    if (reader.U32() != kEncodingVersion) return std::nullopt;
    AccountSaveUnlockedContents contents;

    std::set<int32_t> offers;
    // A stamp entry takes two 4-byte integers. With 20 bytes left, a claimed length of 3 is
    // refused because 20 / 8 allows 2.
    const auto stamps = reader.Count(8);
    for (std::size_t i = 0; i < stamps && !reader.Failed(); ++i) {
        const auto offer = reader.I32();
        const auto count = reader.I32();
        // Failing the reader ends this loop at its next check and makes the later lengths read as
        // 0, so Finish refuses the record.
        if (!offers.insert(offer).second) reader.Fail();
        contents.itemStampCount.emplace_back(offer, count);
    }
    const auto packages = reader.Count(4);
    for (std::size_t i = 0; i < packages && !reader.Failed(); ++i)
        contents.unlockedPackages.push_back(reader.I32());

    std::set<std::pair<std::string, int32_t>> pairs;
    // Eight is the smallest pair: a 4-byte length for an empty type string plus the 4-byte index.
    const auto items = reader.Count(8);
    for (std::size_t i = 0; i < items && !reader.Failed(); ++i) {
        auto type = reader.String();
        const auto index = reader.I32();
        if (!pairs.emplace(type, index).second) reader.Fail();
        contents.unlockedItems.emplace_back(std::move(type), index);
    }
    const auto colors = reader.Count(4);
    for (std::size_t i = 0; i < colors && !reader.Failed(); ++i) contents.customColor.push_back(reader.I32());

    if (!reader.Finish()) return std::nullopt;
    return contents;
}

}  // namespace vestiqora
