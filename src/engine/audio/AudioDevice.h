// Where sounds go: a mixer of voices and whatever drives it (an SDL output
// stream, or time alone for the silent device). Also names the device that
// audio sources play on, which the runner sets once at start.
#pragma once

#include <memory>

#include "engine/audio/AudioMixer.h"

namespace engine {

class AudioClip;
class Clock;

class AudioDevice {
public:
    AudioDevice() = default;
    virtual ~AudioDevice() = default;
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    // Main thread only.
    VoiceId Play(std::shared_ptr<const AudioClip> clip, float gain, bool loop);
    void Stop(VoiceId id);
    void SetGain(VoiceId id, float gain);
    bool IsPlaying(VoiceId id);
    std::size_t VoiceCount();

    // True when nothing reaches a speaker.
    virtual bool IsSilent() const = 0;

    // The device audio sources use: the one set last, else a process-wide
    // silent device running on the wall clock.
    static AudioDevice& Current();
    // nullptr goes back to the process-wide silent device. The caller keeps
    // the device alive while it is current.
    static void SetCurrent(AudioDevice* device);

    // SDL's default output; when SDL has no audio or no device, a silent
    // device on clock, after one warning.
    static std::unique_ptr<AudioDevice> Open(const Clock& clock);

    // Makes a device current for a scope and restores the previous one.
    class Scope {
    public:
        explicit Scope(AudioDevice& device);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        AudioDevice* previous;
    };

protected:
    AudioMixer& Mixer() { return mixer; }
    // Brings the voices up to date before the main thread looks at them.
    virtual void CatchUp() {}

private:
    AudioMixer mixer;
};

}  // namespace engine
