/*
 * Loads a sound file into an AudioClip ready for the mixer. FromFile reads all the bytes, lets the
 * decoder that recognises them unpack them, and converts the result to the mixer's format; a
 * failed decode is logged and gives null.
 */
#include "engine/audio/AudioClip.h"

#include <fstream>
#include <optional>

#include "engine/audio/AudioFormat.h"
#include "engine/audio/PcmConverter.h"
#include "engine/audio/VorbisDecoder.h"
#include "engine/audio/WavDecoder.h"
#include "engine/runtime/Logger.h"

namespace engine {
namespace {

std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& file) {
    std::error_code error;
    const auto size = std::filesystem::file_size(file, error);
    // On failure file_size returns a huge value, so error decides whether size may be used.
    std::vector<std::uint8_t> bytes(error ? 0 : size);
    std::ifstream in(file, std::ios::binary);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // A file that can't be opened or turns out shorter than its size ends as an empty vector,
    // never as partial data.
    if (!in) bytes.clear();
    return bytes;
}

std::optional<DecodedPcm> Decode(std::span<const std::uint8_t> bytes, std::string& error) {
    if (WavDecoder::Recognises(bytes)) return WavDecoder::Decode(bytes, error);
    if (VorbisDecoder::Recognises(bytes)) return VorbisDecoder::Decode(bytes, error);
    error = "not a WAV or Ogg Vorbis file";
    return std::nullopt;
}

}  // namespace

std::shared_ptr<AudioClip> AudioClip::FromFile(const std::filesystem::path& file, std::string_view name) {
    const auto bytes = ReadBytes(file);
    std::string error;
    auto pcm = Decode(bytes, error);
    if (!pcm) {
        Logger::LogError("AudioClip " + std::string(name) + ": " + file.string() + ": " + error);
        return nullptr;
    }
    return std::make_shared<AudioClip>(std::string(name), PcmConverter::ToMixerFormat(*pcm));
}

// The cast avoids integer division: 22050 frames give 0.5 seconds.
double AudioClip::Length() const { return double(Frames()) / kMixerRate; }

}  // namespace engine
