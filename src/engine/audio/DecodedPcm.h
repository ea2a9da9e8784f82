// 16-bit PCM exactly as a file stored it: its own rate and channel count,
// samples interleaved by channel.
#pragma once

#include <cstdint>
#include <vector>

namespace engine {

struct DecodedPcm {
    int sampleRate = 0;
    int channels = 0;
    std::vector<std::int16_t> samples;
};

}  // namespace engine
