// The voices being played and their positions, behind one lock: the main
// thread starts, stops and queries voices while the audio thread mixes them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <vector>

namespace engine {

class AudioClip;

// Unique across every mixer of the process, so an id never names a voice
// of another device; 0 is no voice.
using VoiceId = std::uint64_t;

class AudioMixer {
public:
    VoiceId Start(std::shared_ptr<const AudioClip> clip, float gain, bool loop);
    void Stop(VoiceId id);
    void SetGain(VoiceId id, float gain);
    bool IsPlaying(VoiceId id) const;
    std::size_t VoiceCount() const;

    // Writes the sum of all voices to out (interleaved stereo, saturated to
    // 16 bits) and moves them on; a voice that is not looping ends at the
    // end of its clip.
    void Mix(std::span<std::int16_t> out);
    // Moves the voices on as Mix would, without producing sound.
    void Advance(std::size_t frames);

private:
    struct Voice {
        VoiceId id;
        std::shared_ptr<const AudioClip> clip;
        std::size_t position;  // frames
        float gain;
        bool loop;
    };

    // Adds up to frames of the voice into accumulator (when given); false
    // once the voice has ended.
    static bool Render(Voice& voice, std::size_t frames, std::int32_t* accumulator);
    void RenderAll(std::size_t frames, std::int32_t* accumulator);

    mutable std::mutex mutex;
    std::vector<Voice> voices;
};

}  // namespace engine
