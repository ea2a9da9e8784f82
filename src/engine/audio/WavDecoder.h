// Reads RIFF WAVE files holding 8- or 16-bit integer PCM.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "engine/audio/DecodedPcm.h"

namespace engine {

class WavDecoder {
public:
    static bool Recognises(std::span<const std::uint8_t> bytes);
    // nullopt with error set when the file is damaged or not integer PCM.
    static std::optional<DecodedPcm> Decode(std::span<const std::uint8_t> bytes, std::string& error);
};

}  // namespace engine
