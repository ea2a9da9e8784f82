/*
 * Turns an outfit into a compact bit string and back. Pack checks the outfit, writes it through
 * BitWriter and appends the checksum; Unpack verifies the checksum and version, then reads the
 * same fields in the same order through BitReader. ToText and FromText wrap the two in base32. The
 * field order and the order of kTypes are the format, so the writer and the reader have to change
 * together.
 */
#include "app/share/OutfitCode.h"

#include <algorithm>

#include "app/persistence/SaveData.h"
#include "codec/Base32.h"
#include "codec/Crc32.h"

namespace vestiqora {
namespace {

constexpr std::size_t kCrcBytes = 4;
constexpr int kGroupBits = 3;
// A number of kMaxNumber bits needs 8 groups; more is damage.
constexpr int kMaxGroups = 8;

// Collects bits into bytes, highest bit first. A new byte starts at zero, so the unused bits of
// the last one are already the zero padding the reader expects.
class BitWriter {
public:
    void Put(std::uint32_t value, int bits) {
        for (int i = bits - 1; i >= 0; --i) PutBit(((value >> i) & 1u) != 0);
    }
    // Writes 3-bit groups, highest first, each led by a bit that is 1 while more follow. For 9 it
    // counts two groups and writes 1 001, then 0 001. Zero still takes one group. Bits beyond the
    // eighth group would be lost, so Pack checks the range first.
    void PutNumber(std::uint32_t value) {
        int groups = 1;
        while (groups < kMaxGroups && (value >> (groups * kGroupBits)) != 0) ++groups;
        for (int g = groups - 1; g >= 0; --g) {
            PutBit(g > 0);
            Put((value >> (g * kGroupBits)) & 7u, kGroupBits);
        }
    }
    std::vector<std::byte> Bytes() const { return bytes; }

private:
    void PutBit(bool bit) {
        // used counts the bits taken in the last byte and wraps to 0 when it is full, which makes
        // the next bit open a new byte.
        if (used == 0) bytes.push_back(std::byte{0});
        if (bit) bytes.back() |= static_cast<std::byte>(0x80u >> used);
        used = (used + 1) % 8;
    }
    std::vector<std::byte> bytes;
    int used = 0;
};

// Reads bits in the order BitWriter puts them, with a single position counted in bits. It only
// views the data, so the bytes must outlive the reader.
class BitReader {
public:
    explicit BitReader(std::span<const std::byte> data) : bytes(data) {}
    std::optional<std::uint32_t> Get(int bits) {
        std::uint32_t value = 0;
        for (int i = 0; i < bits; ++i) {
            // Running out ends the read with nullopt; the bits taken before that stay consumed.
            if (at >= bytes.size() * 8) return std::nullopt;
            const auto byte = static_cast<std::uint32_t>(bytes[at / 8]);
            value = (value << 1) | ((byte >> (7 - at % 8)) & 1u);
            ++at;
        }
        return value;
    }
    // Undoes PutNumber: 1 001 0 001 gives 1, then 1 * 8 + 1 = 9. A number whose eighth group still
    // announces another is refused, which keeps the value within 24 bits.
    std::optional<std::uint32_t> GetNumber() {
        std::uint32_t value = 0;
        for (int g = 0; g < kMaxGroups; ++g) {
            const auto more = Get(1);
            const auto group = Get(kGroupBits);
            if (!more || !group) return std::nullopt;
            value = (value << kGroupBits) | *group;
            if (*more == 0) return value;
        }
        return std::nullopt;
    }
    // The bits left in the last byte are all zero and no byte is left over.
    bool AtCleanEnd() {
        // Checks at most seven padding bits; a set one means the data was not written by
        // BitWriter.
        while (at % 8 != 0)
            if (Get(1).value_or(1) != 0) return false;
        return at == bytes.size() * 8;
    }

private:
    std::span<const std::byte> bytes;
    std::size_t at = 0;
};

OutfitCode::Decoded Refused(OutfitCode::Problem problem, std::string detail) {
    return {std::nullopt, problem, std::move(detail)};
}

}  // namespace

std::optional<std::vector<std::byte>> OutfitCode::Pack(const SaveContext& outfit, std::string& problem) {
    // Indexed in kTypes order, while itemStates goes by equip position. The pointers refer into
    // the caller's outfit.
    std::array<const ItemState*, kTypes.size()> worn{};
    for (std::size_t pos = 0; pos < outfit.itemStates.size(); ++pos) {
        const ItemState& state = outfit.itemStates[pos];
        if (state.equipItemID == -1) continue;
        const auto type = std::ranges::find(kTypes, state.equipItemType);
        // The type must map back to the position it was found at, because Unpack derives the
        // position from the type alone and would otherwise put the item elsewhere.
        if (type == kTypes.end() ||
            SaveData::ItemTypeToPos(state.equipItemType) != static_cast<int32_t>(pos)) {
            problem = "position " + std::to_string(pos) + " holds an item of type \"" + state.equipItemType +
                      "\", which no code carries there";
            return std::nullopt;
        }
        if (state.equipItemID < 0 || state.equipItemID > kMaxNumber) {
            problem = "item id " + std::to_string(state.equipItemID) + " cannot be written";
            return std::nullopt;
        }
        worn[static_cast<std::size_t>(type - kTypes.begin())] = &state;
    }
    for (const int32_t palette : {outfit.hairPaletteIndex, outfit.browPaletteIndex}) {
        if (palette < 0 || palette > kMaxNumber) {
            problem = "palette index " + std::to_string(palette) + " cannot be written";
            return std::nullopt;
        }
    }
    BitWriter writer;
    writer.Put(kVersion, 8);
    // All presence bits precede the ids, so the reader knows which ids to expect. With nothing
    // worn and both palettes 0 this makes 8 + 32 + 4 + 4 = 48 bits: 6 bytes, or 10 with the
    // checksum.
    for (const ItemState* state : worn) writer.Put(state ? 1u : 0u, 1);
    for (const ItemState* state : worn)
        if (state) writer.PutNumber(static_cast<std::uint32_t>(state->equipItemID));
    writer.PutNumber(static_cast<std::uint32_t>(outfit.hairPaletteIndex));
    writer.PutNumber(static_cast<std::uint32_t>(outfit.browPaletteIndex));
    auto bytes = writer.Bytes();
    // Taken over the version byte and the padded payload, before its own bytes are appended.
    const std::uint32_t crc = codec::Crc32(bytes);
    for (int shift = 24; shift >= 0; shift -= 8)
        bytes.push_back(static_cast<std::byte>((crc >> shift) & 0xFFu));
    return bytes;
}

OutfitCode::Decoded OutfitCode::Unpack(std::span<const std::byte> bytes) {
    // Equality is refused too: at least one byte must remain for the version read from body[0].
    if (bytes.size() <= kCrcBytes) return Refused(Problem::Damaged, "too short");
    const auto body = bytes.first(bytes.size() - kCrcBytes);
    std::uint32_t stored = 0;
    for (std::byte b : bytes.last(kCrcBytes)) stored = (stored << 8) | static_cast<std::uint32_t>(b);
    // Checked before the version, so an intact code from a newer app is reported as newer and not
    // as damaged.
    if (stored != codec::Crc32(body)) return Refused(Problem::WrongChecksum, "checksum mismatch");
    const auto version = static_cast<std::uint8_t>(body[0]);
    if (version > kVersion)
        return Refused(Problem::NewerVersion, "format version " + std::to_string(version) +
                                                  " is newer than " + std::to_string(kVersion));
    if (version != kVersion) return Refused(Problem::Damaged, "format version " + std::to_string(version));

    BitReader reader(body.subspan(1));
    std::array<bool, kTypes.size()> present{};
    for (auto& flag : present) {
        const auto bit = reader.Get(1);
        if (!bit) return Refused(Problem::Damaged, "cut short");
        flag = *bit != 0;
    }
    SaveContext outfit;
    for (std::size_t i = 0; i < kTypes.size(); ++i) {
        if (!present[i]) continue;
        const auto id = reader.GetNumber();
        if (!id || *id > static_cast<std::uint32_t>(kMaxNumber))
            return Refused(Problem::Damaged, "bad item id");
        ItemState& state = outfit.itemStates[static_cast<std::size_t>(SaveData::ItemTypeToPos(kTypes[i]))];
        // Different types can share a position. Pack cannot produce such a pair, since a position
        // holds one item, so it is refused here instead of letting the later type win.
        if (state.equipItemID != -1)
            return Refused(Problem::Damaged,
                           std::string("two items at the position of ") + std::string(kTypes[i]));
        state.equipItemType = kTypes[i];
        state.equipItemID = static_cast<int32_t>(*id);
    }
    for (int32_t* palette : {&outfit.hairPaletteIndex, &outfit.browPaletteIndex}) {
        const auto value = reader.GetNumber();
        if (!value || *value > static_cast<std::uint32_t>(kMaxNumber))
            return Refused(Problem::Damaged, "bad palette index");
        *palette = static_cast<int32_t>(*value);
    }
    // Anything after the second palette index other than zero padding refuses the code, even with
    // a matching checksum.
    if (!reader.AtCleanEnd()) return Refused(Problem::Damaged, "bytes left over");
    return {std::move(outfit), Problem::None, {}};
}

std::optional<std::string> OutfitCode::ToText(const SaveContext& outfit, std::string& problem) {
    const auto bytes = Pack(outfit, problem);
    if (!bytes) return std::nullopt;
    return codec::EncodeBase32(*bytes);
}

OutfitCode::Decoded OutfitCode::FromText(std::string_view text) {
    std::string error;
    const auto bytes = codec::DecodeBase32(text, error);
    // Text that is not base32 is reported as damage, with the decoder's message as the detail.
    if (!bytes) return Refused(Problem::Damaged, error);
    return Unpack(*bytes);
}

}  // namespace vestiqora
