/*
 * Decodes a whole Ogg Vorbis stream from memory with stb_vorbis and copies the result into a
 * DecodedPcm.
 */
#include "engine/audio/VorbisDecoder.h"

#include <cstdlib>
#include <cstring>
#include <memory>

// The implementation is compiled into Debian's libstb.
#define STB_VORBIS_HEADER_ONLY
#include <stb/stb_vorbis.h>

namespace engine {

bool VorbisDecoder::Recognises(std::span<const std::uint8_t> bytes) {
    // Matches only the Ogg page marker, so an Ogg file with another codec passes here and fails in
    // Decode.
    return bytes.size() >= 4 && std::memcmp(bytes.data(), "OggS", 4) == 0;
}

std::optional<DecodedPcm> VorbisDecoder::Decode(std::span<const std::uint8_t> bytes, std::string& error) {
    int channels = 0;
    int rate = 0;
    short* output = nullptr;
    const int frames = stb_vorbis_decode_memory(bytes.data(), int(bytes.size()), &channels, &rate, &output);
    // stb_vorbis allocates the buffer with malloc; owning it before the checks frees it on every
    // return.
    std::unique_ptr<short, decltype(&std::free)> owned(output, &std::free);
    if (frames < 0 || channels < 1 || rate < 1) {
        error = "not a decodable Ogg Vorbis stream";
        return std::nullopt;
    }
    DecodedPcm pcm{rate, channels, {}};
    // frames counts samples per channel: 100 stereo frames are 200 shorts.
    pcm.samples.assign(output, output + std::size_t(frames) * std::size_t(channels));
    return pcm;
}

}  // namespace engine
