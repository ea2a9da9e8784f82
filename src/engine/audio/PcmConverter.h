// Brings decoded PCM of any rate and channel count to the mixer's format.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/audio/DecodedPcm.h"

namespace engine {

class PcmConverter {
public:
    // Mono is duplicated to both sides, channels past the second are dropped,
    // and the rate is changed by linear interpolation (enough for effects
    // and music authored near the mixer's rate).
    static std::vector<std::int16_t> ToMixerFormat(const DecodedPcm& pcm);
};

}  // namespace engine
