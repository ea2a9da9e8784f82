/*
 * Keeps the list of playing voices and adds their samples together. Mix produces output while
 * Advance only moves the positions, and both go through RenderAll, which removes voices that have
 * ended. The mutex guards the list, so requests and mixing can come from different threads.
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>

#include "engine/audio/AudioClip.h"

namespace engine {
namespace {

// Mixing goes in blocks on the stack so the audio thread never allocates.
constexpr std::size_t kBlockFrames = 256;

// Shared by all mixers, so an id from one does not match a voice in another. Counting up before
// use makes the first id 1.
std::atomic<VoiceId> lastVoiceId{0};

template <class Voices>
auto FindVoice(Voices& voices, VoiceId id) {
    return std::find_if(voices.begin(), voices.end(), [id](const auto& v) { return v.id == id; });
}

}  // namespace

VoiceId AudioMixer::Start(std::shared_ptr<const AudioClip> clip, float gain, bool loop) {
    const VoiceId id = ++lastVoiceId;
    std::lock_guard lock(mutex);
    voices.push_back(Voice{id, std::move(clip), 0, gain, loop});
    return id;
}

void AudioMixer::Stop(VoiceId id) {
    // Declared before the lock, so it is destroyed after the mutex is released.
    std::shared_ptr<const AudioClip> released;  // let go of the clip outside the lock
    std::lock_guard lock(mutex);
    auto it = FindVoice(voices, id);
    if (it == voices.end()) return;
    released = std::move(it->clip);
    voices.erase(it);
}

void AudioMixer::SetGain(VoiceId id, float gain) {
    std::lock_guard lock(mutex);
    if (auto it = FindVoice(voices, id); it != voices.end()) it->gain = gain;
}

bool AudioMixer::IsPlaying(VoiceId id) const {
    std::lock_guard lock(mutex);
    return FindVoice(voices, id) != voices.end();
}

std::size_t AudioMixer::VoiceCount() const {
    std::lock_guard lock(mutex);
    return voices.size();
}

void AudioMixer::Mix(std::span<std::int16_t> out) {
    std::lock_guard lock(mutex);
    // Counts in stereo frames: 600 frames are mixed as 256, 256 and 88.
    for (std::size_t done = 0; done < out.size() / 2;) {
        const std::size_t frames = std::min(kBlockFrames, out.size() / 2 - done);
        // Sums are kept in 32 bits and clamped only at the end, so two samples of 30000 come out
        // as 32767 instead of wrapping around.
        std::array<std::int32_t, kBlockFrames * 2> accumulator{};
        RenderAll(frames, accumulator.data());
        for (std::size_t i = 0; i < frames * 2; ++i)
            out[done * 2 + i] = std::int16_t(std::clamp(accumulator[i], -32768, 32767));
        done += frames;
    }
}

void AudioMixer::Advance(std::size_t frames) {
    std::lock_guard lock(mutex);
    RenderAll(frames, nullptr);
}

void AudioMixer::RenderAll(std::size_t frames, std::int32_t* accumulator) {
    std::erase_if(voices, [&](Voice& voice) { return !Render(voice, frames, accumulator); });
}

// Returns false when the voice is finished and should be removed. A null or empty clip ends at
// once, which also keeps a looping voice from spinning forever on zero frames.
bool AudioMixer::Render(Voice& voice, std::size_t frames, std::int32_t* accumulator) {
    const std::size_t length = voice.clip ? voice.clip->Frames() : 0;
    if (length == 0) return false;
    for (std::size_t done = 0; done < frames;) {
        if (voice.position >= length) {
            if (!voice.loop) return false;
            voice.position = 0;
        }
        // Takes what is left of the request or of the clip, whichever is shorter. A looping 100
        // frame clip fills 250 frames as 100, 100 and 50, leaving position at 50.
        const std::size_t count = std::min(frames - done, length - voice.position);
        if (accumulator) {
            const std::int16_t* from = voice.clip->Samples().data() + voice.position * 2;
            std::int32_t* to = accumulator + done * 2;
            for (std::size_t i = 0; i < count * 2; ++i)
                to[i] += std::int32_t(std::lround(from[i] * voice.gain));
        }
        voice.position += count;
        done += count;
    }
    // A voice that ends exactly with this request is removed now; a looping one stays and rewinds
    // on the next call.
    return voice.loop || voice.position < length;
}

}  // namespace engine
