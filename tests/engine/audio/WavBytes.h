// Builds WAV files in memory for the audio tests: a canonical RIFF header
// around the given sample bytes, with fields that a test may spoil.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace audiotest {

struct WavFields {
    std::uint16_t format = 1;  // PCM
    std::uint16_t channels = 1;
    std::uint32_t rate = 44100;
    std::uint16_t bits = 16;
    bool withFormatChunk = true;
    std::int64_t declaredDataSize = -1;  // -1: the real size
};

inline void Put16(std::string& out, std::uint16_t v) {
    out += char(v & 0xff);
    out += char(v >> 8);
}
inline void Put32(std::string& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out += char((v >> (8 * i)) & 0xff);
}

inline std::string WavFile(const WavFields& fields, const std::string& data) {
    std::string body = "WAVE";
    if (fields.withFormatChunk) {
        body += "fmt ";
        Put32(body, 16);
        Put16(body, fields.format);
        Put16(body, fields.channels);
        Put32(body, fields.rate);
        Put32(body, fields.rate * fields.channels * fields.bits / 8);
        Put16(body, std::uint16_t(fields.channels * fields.bits / 8));
        Put16(body, fields.bits);
    }
    // An odd-sized chunk the reader must step over, padding byte included.
    body += "LIST";
    Put32(body, 3);
    body += std::string("abc\0", 4);
    body += "data";
    Put32(body,
          fields.declaredDataSize < 0 ? std::uint32_t(data.size()) : std::uint32_t(fields.declaredDataSize));
    body += data;
    std::string file = "RIFF";
    Put32(file, std::uint32_t(body.size()));
    return file + body;
}

inline std::string Pcm16(const std::vector<std::int16_t>& samples) {
    std::string out;
    for (auto s : samples) Put16(out, std::uint16_t(s));
    return out;
}

}  // namespace audiotest
