// Reads Ogg Vorbis files (stb_vorbis from libstb) into 16-bit PCM.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "engine/audio/DecodedPcm.h"

namespace engine {

class VorbisDecoder {
public:
    static bool Recognises(std::span<const std::uint8_t> bytes);
    // nullopt with error set when the stream cannot be decoded.
    static std::optional<DecodedPcm> Decode(std::span<const std::uint8_t> bytes, std::string& error);
};

}  // namespace engine
