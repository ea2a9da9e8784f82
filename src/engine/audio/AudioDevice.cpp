/*
 * Passes voice requests to the device's mixer and keeps track of which device is current. Each
 * request calls CatchUp first, so it acts on up-to-date voices. Open only creates a device; it
 * becomes current through SetCurrent or a Scope.
 */
#include "engine/audio/AudioDevice.h"

#include "engine/audio/SdlAudioDevice.h"
#include "engine/audio/SilentAudioDevice.h"
#include "engine/runtime/Clock.h"
#include "engine/runtime/Logger.h"

namespace engine {
namespace {

AudioDevice* current = nullptr;

AudioDevice& ProcessSilentDevice() {
    // Both are built on first use. The clock is declared first because the device is built from
    // it, and statics are destroyed in reverse order, so it outlives the device.
    static SteadyClock clock;
    static SilentAudioDevice device(clock);
    return device;
}

}  // namespace

VoiceId AudioDevice::Play(std::shared_ptr<const AudioClip> clip, float gain, bool loop) {
    CatchUp();
    return mixer.Start(std::move(clip), gain, loop);
}

void AudioDevice::Stop(VoiceId id) {
    CatchUp();
    mixer.Stop(id);
}

void AudioDevice::SetGain(VoiceId id, float gain) {
    CatchUp();
    mixer.SetGain(id, gain);
}

bool AudioDevice::IsPlaying(VoiceId id) {
    CatchUp();
    return mixer.IsPlaying(id);
}

std::size_t AudioDevice::VoiceCount() {
    CatchUp();
    return mixer.VoiceCount();
}

AudioDevice& AudioDevice::Current() { return current ? *current : ProcessSilentDevice(); }

void AudioDevice::SetCurrent(AudioDevice* device) { current = device; }

std::unique_ptr<AudioDevice> AudioDevice::Open(const Clock& clock) {
    std::string error;
    if (auto device = SdlAudioDevice::Open(error)) return device;
    Logger::LogWarning("Audio: no output device (" + error + "); sounds are silent");
    return std::make_unique<SilentAudioDevice>(clock);
}

// previous is saved before current changes, so nested scopes must end in reverse order to restore
// the right device.
AudioDevice::Scope::Scope(AudioDevice& device) : previous(current) { current = &device; }

AudioDevice::Scope::~Scope() { current = previous; }

}  // namespace engine
