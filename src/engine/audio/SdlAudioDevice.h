// SDL2's default audio output: SDL's audio thread pulls mixed blocks from
// this device's mixer; nothing else runs on that thread.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/audio/AudioDevice.h"

namespace engine {

class SdlAudioDevice final : public AudioDevice {
public:
    // nullptr with error set when SDL's audio cannot start or has no device.
    static std::unique_ptr<SdlAudioDevice> Open(std::string& error);
    ~SdlAudioDevice() override;

    bool IsSilent() const override { return false; }

private:
    SdlAudioDevice() = default;
    static void Fill(void* device, std::uint8_t* stream, int bytes);

    std::uint32_t deviceId = 0;
};

}  // namespace engine
