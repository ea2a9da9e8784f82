#include "engine/audio/SdlAudioDevice.h"

#include <SDL.h>

#include <span>

#include "engine/audio/AudioFormat.h"

namespace engine {

std::unique_ptr<SdlAudioDevice> SdlAudioDevice::Open(std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    std::unique_ptr<SdlAudioDevice> device(new SdlAudioDevice());
    SDL_AudioSpec wanted{};
    wanted.freq = kMixerRate;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = kMixerChannels;
    wanted.samples = 1024;  // about 23 ms: short enough for click sounds
    wanted.callback = &SdlAudioDevice::Fill;
    wanted.userdata = device.get();
    // No allowed changes: SDL converts to the hardware's format itself.
    device->deviceId = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
    if (device->deviceId == 0) {
        error = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    SDL_PauseAudioDevice(device->deviceId, 0);
    return device;
}

SdlAudioDevice::~SdlAudioDevice() {
    if (deviceId == 0) return;
    // Waits for a running callback, so the mixer outlives the audio thread's use of it.
    SDL_CloseAudioDevice(deviceId);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioDevice::Fill(void* device, std::uint8_t* stream, int bytes) {
    auto* samples = reinterpret_cast<std::int16_t*>(stream);
    static_cast<SdlAudioDevice*>(device)->Mixer().Mix(
        std::span(samples, std::size_t(bytes) / sizeof(std::int16_t)));
}

}  // namespace engine
