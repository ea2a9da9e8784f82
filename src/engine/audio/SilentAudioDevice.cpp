#include "engine/audio/SilentAudioDevice.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioFormat.h"
#include "engine/runtime/Clock.h"

namespace engine {

SilentAudioDevice::SilentAudioDevice(const Clock& clockSource) : clock(clockSource), startTime(clock.Now()) {}

void SilentAudioDevice::CatchUp() {
    // Counting from the start, not from the last call, keeps rounding from
    // adding up over a long run.
    const double elapsed = std::max(0.0, clock.Now() - startTime);
    const auto target = std::uint64_t(std::floor(elapsed * kMixerRate));
    if (target <= framesPlayed) return;
    Mixer().Advance(std::size_t(target - framesPlayed));
    framesPlayed = target;
}

}  // namespace engine
