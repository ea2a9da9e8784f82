// The one sample format every clip is decoded to and the mixer plays:
// interleaved stereo 16-bit PCM at a fixed rate, so mixing never converts.
#pragma once

namespace engine {

inline constexpr int kMixerRate = 44100;
inline constexpr int kMixerChannels = 2;

}  // namespace engine
