/*
 * Converts PCM in two steps: first to interleaved stereo, then to the mixer's rate. Resampling can
 * therefore assume exactly two samples per frame.
 */
#include "engine/audio/PcmConverter.h"

#include <cmath>

#include "engine/audio/AudioFormat.h"

namespace engine {
namespace {

std::vector<std::int16_t> ToStereo(const DecodedPcm& pcm) {
    const std::size_t channels = std::size_t(pcm.channels);
    // Integer division drops an incomplete last frame: 7 samples in 2 channels give 3 frames.
    const std::size_t frames = pcm.samples.size() / channels;
    std::vector<std::int16_t> stereo(frames * 2);
    for (std::size_t i = 0; i < frames; ++i) {
        const auto* frame = &pcm.samples[i * channels];
        stereo[2 * i] = frame[0];
        stereo[2 * i + 1] = channels > 1 ? frame[1] : frame[0];
    }
    return stereo;
}

std::vector<std::int16_t> Resample(const std::vector<std::int16_t>& stereo, int fromRate) {
    const std::size_t inFrames = stereo.size() / 2;
    if (fromRate == kMixerRate || inFrames == 0) return stereo;
    const double step = double(fromRate) / kMixerRate;
    // At half the mixer's rate, step is 0.5 and 100 input frames become 200; output frame 3 reads
    // position 1.5, midway between input frames 1 and 2.
    const auto outFrames = std::size_t(std::llround(double(inFrames) / step));
    std::vector<std::int16_t> out(outFrames * 2);
    for (std::size_t i = 0; i < outFrames; ++i) {
        const double at = double(i) * step;
        const std::size_t a = std::min(std::size_t(at), inFrames - 1);
        // Past the last input frame both neighbours are that frame, so its value is held.
        const std::size_t b = std::min(a + 1, inFrames - 1);
        const double t = at - double(a);
        for (std::size_t c = 0; c < 2; ++c)
            out[2 * i + c] =
                std::int16_t(std::lround(stereo[2 * a + c] + (stereo[2 * b + c] - stereo[2 * a + c]) * t));
    }
    return out;
}

}  // namespace

std::vector<std::int16_t> PcmConverter::ToMixerFormat(const DecodedPcm& pcm) {
    // Also keeps ToStereo from dividing by zero.
    if (pcm.channels < 1) return {};
    return Resample(ToStereo(pcm), pcm.sampleRate);
}

}  // namespace engine
