// Outfit cards and codes come from other people: any file dropped on the
// window and any text pasted must be read as an outfit or refused, never
// crash, hang or allocate without bound.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "app/share/OutfitCode.h"
#include "app/share/OutfitImport.h"
#include "platform/image/PngChunks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto bytes = std::as_bytes(std::span(data, size));
    const auto chunk = platform::FindPngChunk(bytes, vestiqora::OutfitImport::kCardChunk);
    if (chunk.status == platform::ChunkStatus::Found) vestiqora::OutfitCode::Unpack(chunk.payload);
    vestiqora::OutfitCode::Unpack(bytes);
    vestiqora::OutfitCode::FromText(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
