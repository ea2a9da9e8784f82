// A device with no output: voices move on with the given clock, so sounds
// start, end and loop on time with no speaker (headless runs, tests).
#pragma once

#include <cstdint>

#include "engine/audio/AudioDevice.h"

namespace engine {

class SilentAudioDevice final : public AudioDevice {
public:
    explicit SilentAudioDevice(const Clock& clock);

    bool IsSilent() const override { return true; }

protected:
    void CatchUp() override;

private:
    const Clock& clock;
    double startTime;
    std::uint64_t framesPlayed = 0;
};

}  // namespace engine
