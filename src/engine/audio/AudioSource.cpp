/*
 * Plays one clip through the current audio device and keeps the id of the voice it started, where
 * 0 means none. Play, Stop and the setters all go through that id, so a source controls only its
 * own latest sound. Disabling or destroying the source stops it.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/runtime/ResourceStore.h"
#include "engine/scene/LayoutReader.h"

namespace engine {

// The voice id is left at 0: with a copied id, destroying the copy would stop the original's
// sound.
AudioSource::AudioSource(const AudioSource& other)
    : Cloneable<AudioSource>(other),
      clip(other.clip),
      volume(other.volume),
      loop(other.loop),
      playOnAwake(other.playOnAwake),
      mute(other.mute) {}

AudioSource::~AudioSource() { Stop(); }

void AudioSource::SetVolume(float value) {
    volume = std::clamp(value, 0.0f, 1.0f);
    if (voice != 0) AudioDevice::Current().SetGain(voice, Gain());
}

void AudioSource::SetMute(bool value) {
    mute = value;
    // Muting only sends gain 0; volume is kept, so unmuting restores it.
    if (voice != 0) AudioDevice::Current().SetGain(voice, Gain());
}

void AudioSource::Play() {
    // Comes before the clip check, so playing without a clip still silences the old sound, and no
    // running voice loses its id.
    Stop();
    if (!clip) return;
    voice = AudioDevice::Current().Play(clip, Gain(), loop);
}

void AudioSource::Stop() {
    if (voice == 0) return;
    AudioDevice::Current().Stop(voice);
    voice = 0;
}

// The id stays set after a clip ends by itself, so the device must be asked.
bool AudioSource::IsPlaying() const { return voice != 0 && AudioDevice::Current().IsPlaying(voice); }

void AudioSource::Read(LayoutReader& reader) {
    std::string clipName;
    reader.Read("clip", clipName);
    if (!clipName.empty()) {
        clip = reader.Resources().Load<AudioClip>(clipName);
        // A failed load leaves the clip null, and Play then starts nothing.
        if (!clip) reader.Error("no audio clip \"" + clipName + "\"");
    }
    float volumeField = volume;
    reader.Read("volume", volumeField);
    volume = std::clamp(volumeField, 0.0f, 1.0f);
    reader.Read("loop", loop);
    reader.Read("playOnAwake", playOnAwake);
    reader.Read("mute", mute);
}

void AudioSource::OnEnable() {
    if (playOnAwake) Play();
}

void AudioSource::OnDisable() { Stop(); }

}  // namespace engine
