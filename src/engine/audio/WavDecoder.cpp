/*
 * Walks the chunks of a RIFF file, remembering the format chunk and converting the first data
 * chunk that follows it to 16-bit samples. Other chunks are skipped. The format is checked as soon
 * as it is read, and the later size arithmetic relies on that check.
 */
#include "engine/audio/WavDecoder.h"

#include <cstring>

namespace engine {
namespace {

constexpr std::uint16_t kFormatPcm = 1;

std::uint32_t U32(std::span<const std::uint8_t> b, std::size_t at) {
    // Assembled byte by byte because WAV is little-endian and fields may be unaligned; the caller
    // ensures that four bytes exist at this offset.
    return std::uint32_t(b[at]) | std::uint32_t(b[at + 1]) << 8 | std::uint32_t(b[at + 2]) << 16 |
           std::uint32_t(b[at + 3]) << 24;
}
std::uint16_t U16(std::span<const std::uint8_t> b, std::size_t at) {
    return std::uint16_t(b[at] | b[at + 1] << 8);
}
bool TagIs(std::span<const std::uint8_t> b, std::size_t at, const char* tag) {
    return std::memcmp(b.data() + at, tag, 4) == 0;
}

struct Format {
    std::uint16_t tag = 0;
    int channels = 0;
    int sampleRate = 0;
    int bits = 0;
};

std::vector<std::int16_t> ToSamples(std::span<const std::uint8_t> data, int bits) {
    std::vector<std::int16_t> samples;
    if (bits == 8) {
        samples.reserve(data.size());
        // 8-bit WAV is unsigned around 128, so 0 becomes -32768, 128 becomes 0 and 255 becomes
        // 32512.
        for (auto byte : data) samples.push_back(std::int16_t((int(byte) - 128) << 8));
    } else {
        samples.reserve(data.size() / 2);
        for (std::size_t i = 0; i + 1 < data.size(); i += 2) samples.push_back(std::int16_t(U16(data, i)));
    }
    return samples;
}

std::string CheckFormat(const Format& format) {
    if (format.tag != kFormatPcm || (format.bits != 8 && format.bits != 16))
        return "unsupported WAV encoding (format " + std::to_string(format.tag) + ", " +
               std::to_string(format.bits) + " bits): only 8- and 16-bit PCM";
    // A rate too large for int has turned negative by now and is refused here too.
    if (format.channels < 1 || format.sampleRate < 1) return "WAV format has no channels or no rate";
    return {};
}

}  // namespace

bool WavDecoder::Recognises(std::span<const std::uint8_t> bytes) {
    return bytes.size() >= 12 && TagIs(bytes, 0, "RIFF") && TagIs(bytes, 8, "WAVE");
}

std::optional<DecodedPcm> WavDecoder::Decode(std::span<const std::uint8_t> bytes, std::string& error) {
    if (!Recognises(bytes)) {
        error = "not a RIFF WAVE file";
        return std::nullopt;
    }
    std::optional<Format> format;
    for (std::size_t at = 12; at + 8 <= bytes.size();) {
        const std::size_t size = U32(bytes, at + 4);
        const std::size_t body = at + 8;
        // Subtracting cannot wrap, since the loop condition guarantees body is within the file; a
        // chunk running past the end stops the walk.
        if (size > bytes.size() - body) break;
        // The fields read below end at byte 16 of the chunk; longer format chunks are accepted and
        // their extra bytes ignored.
        if (TagIs(bytes, at, "fmt ") && size >= 16) {
            format = Format{U16(bytes, body), U16(bytes, body + 2), int(U32(bytes, body + 4)),
                            U16(bytes, body + 14)};
            if (error = CheckFormat(*format); !error.empty()) return std::nullopt;
        } else if (TagIs(bytes, at, "data")) {
            if (!format) break;
            // Never zero: CheckFormat has ensured at least one channel and 8 or 16 bits.
            const std::size_t frameBytes = std::size_t(format->channels) * std::size_t(format->bits / 8);
            // Trims a partial last frame: 10 bytes of 16-bit stereo, at 4 bytes a frame, keep 8.
            const std::size_t whole = size - size % frameBytes;
            return DecodedPcm{format->sampleRate, format->channels,
                              ToSamples(bytes.subspan(body, whole), format->bits)};
        }
        // A 5-byte body advances by 6.
        at = body + size + (size & 1);  // chunks are padded to even sizes
    }
    error = format ? "WAV data chunk missing or truncated" : "WAV format chunk missing before the data";
    return std::nullopt;
}

}  // namespace engine
