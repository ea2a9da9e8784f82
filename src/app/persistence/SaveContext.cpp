/*
 * Gives checked access to the outfit's item states and converts the whole outfit to and from
 * bytes. The states form a fixed array, yet their number is still written, which lets Decode
 * refuse a record built for a different array size before it reads any state.
 */
#include "app/persistence/SaveContext.h"

#include "app/persistence/RecordReader.h"
#include "app/persistence/RecordWriter.h"
#include "engine/runtime/Logger.h"

namespace vestiqora {

const ItemState* SaveContext::GetItemState(int32_t pos) const {
    // The state array has no slot for None or Count; any other value outside
    // it is the same caller mistake and must not read past the array.
    if (pos < 0 || pos >= static_cast<int32_t>(kStateCount)) {
        engine::Logger::LogError("GetItem State No Postion asked!");
        return nullptr;
    }
    return &itemStates[static_cast<std::size_t>(pos)];
}

ItemState* SaveContext::GetItemState(int32_t pos) {
    // Shares the check and the log with the const version; casting const away is sound because
    // this object is not const here.
    return const_cast<ItemState*>(static_cast<const SaveContext&>(*this).GetItemState(pos));
}

std::vector<std::byte> SaveContext::Encode() const {
    RecordWriter writer;
    writer.U32(kEncodingVersion);
    writer.I32(SaveVersion);
    writer.Count(itemStates.size());
    for (const auto& state : itemStates) state.Write(writer);
    writer.Vec3(cameraPosition);
    writer.Quat(cameraRotation);
    writer.I32(hairPaletteIndex);
    writer.I32(browPaletteIndex);
    return writer.Take();
}

std::optional<SaveContext> SaveContext::Decode(std::span<const std::byte> bytes) {
    RecordReader reader(bytes);
    if (reader.U32() != kEncodingVersion) return std::nullopt;
    SaveContext context;
    context.SaveVersion = reader.I32();
    // The reader needs at least 40 * 68 = 2720 bytes left to accept a count of 40. A refused count
    // comes back as 0, which fails this comparison as well.
    if (reader.Count(ItemState::kMinEncodedSize) != kStateCount) return std::nullopt;
    for (auto& state : context.itemStates) state = ItemState::Read(reader);
    context.cameraPosition = reader.Vec3();
    context.cameraRotation = reader.Quat();
    context.hairPaletteIndex = reader.I32();
    context.browPaletteIndex = reader.I32();
    if (!reader.Finish()) return std::nullopt;
    return context;
}

}  // namespace vestiqora
