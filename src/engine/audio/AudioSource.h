// A component that plays one clip on the current audio device (see
// AudioDevice::Current) and owns the voice it started.
#pragma once

#include <memory>

#include "engine/audio/AudioMixer.h"
#include "engine/scene/Component.h"

namespace engine {

class AudioClip;
class LayoutReader;

class AudioSource : public Cloneable<AudioSource> {
public:
    AudioSource() = default;
    // A copy plays nothing until told to.
    AudioSource(const AudioSource& other);
    // A looping sound must not outlive its source.
    ~AudioSource() override;

    const std::shared_ptr<const AudioClip>& Clip() const { return clip; }
    void SetClip(std::shared_ptr<const AudioClip> value) { clip = std::move(value); }
    float Volume() const { return volume; }
    // Clamped to [0, 1]; applies to a sound already playing.
    void SetVolume(float value);
    bool Loop() const { return loop; }
    // Takes effect at the next Play.
    void SetLoop(bool value) { loop = value; }
    bool PlayOnAwake() const { return playOnAwake; }
    void SetPlayOnAwake(bool value) { playOnAwake = value; }
    bool Mute() const { return mute; }
    // A muted sound keeps playing unheard.
    void SetMute(bool value);

    // Plays the clip from its beginning, cutting off this source's previous
    // sound; nothing without a clip.
    void Play();
    void Stop();
    bool IsPlaying() const;

    // Layout fields: "clip" (an audio resource name), "volume", "loop",
    // "playOnAwake", "mute".
    void Read(LayoutReader& reader);

protected:
    // Starts the clip when playOnAwake is set, each time the source is enabled.
    void OnEnable() override;
    void OnDisable() override;

private:
    float Gain() const { return mute ? 0.0f : volume; }

    std::shared_ptr<const AudioClip> clip;
    float volume = 1.0f;
    bool loop = false;
    bool playOnAwake = true;
    bool mute = false;
    VoiceId voice = 0;
};

}  // namespace engine
