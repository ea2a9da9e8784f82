// An audio resource: the whole sound decoded once to the mixer's format
// (see AudioFormat.h), shared read-only by every voice that plays it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AudioClip {
public:
    static constexpr std::array<std::string_view, 2> kExtensions{".ogg", ".wav"};
    // WAV (integer PCM) or Ogg Vorbis, told apart by their signatures.
    static std::shared_ptr<AudioClip> FromFile(const std::filesystem::path& file, std::string_view name);

    AudioClip(std::string name, std::vector<std::int16_t> samples)
        : name(std::move(name)), samples(std::move(samples)) {}

    const std::string& Name() const { return name; }
    // Interleaved stereo at kMixerRate.
    const std::vector<std::int16_t>& Samples() const { return samples; }
    std::size_t Frames() const { return samples.size() / 2; }
    double Length() const;

private:
    std::string name;
    std::vector<std::int16_t> samples;
};

}  // namespace engine
