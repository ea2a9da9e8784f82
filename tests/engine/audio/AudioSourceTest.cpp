/*
 * Runs AudioSource components inside a host and watches the voices they start on the current audio
 * device. The fixture makes a silent device current and ties it to the host's clock, so running
 * frames is what moves a sound along. Results are read from the source and from the device's voice
 * count; the volume test swaps in a device whose mix it can read.
 */
#include <gtest/gtest.h>

#include "engine/HostFixture.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioFormat.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SilentAudioDevice.h"
#include "engine/audio/WavBytes.h"

namespace {

using Samples = std::vector<std::int16_t>;

// A silent device whose mix a test can hear.
class ListeningDevice final : public engine::AudioDevice {
public:
    // Nothing in this class follows a clock, so a test moves the voices itself: each Listen takes
    // the next frames from the inherited mixer.
    bool IsSilent() const override { return true; }
    Samples Listen(std::size_t frames) {
        Samples out(frames * 2);
        Mixer().Mix(out);
        return out;
    }
};

class AudioSourceTest : public enginetest::HostFixture {
protected:
    AudioSourceTest() {
        // At 30 frames a second the half-second clip lasts 15 frames, which is what the frame
        // counts in the tests are chosen around.
        host.GetTime().targetFrameRate = 30;
        // The registered name is what a scene layout gives as the component's "type".
        host.Registry().Register<engine::AudioSource>("AudioSource");
        // Half a second of a constant tone.
        content.Write("Sound/beep.wav",
                      audiotest::WavFile({}, audiotest::Pcm16(Samples(engine::kMixerRate / 2, 8000))));
    }

    engine::AudioSource& AddSource(bool loop) {
        auto& source = host.CreateObject("Speaker").AddComponent<engine::AudioSource>();
        // Switched off before the clip is set, so nothing sounds until the test calls Play.
        source.SetPlayOnAwake(false);
        source.SetClip(store.Load<engine::AudioClip>("Sound/beep"));
        source.SetLoop(loop);
        return source;
    }

    // Declared before the scope that makes it current. Members are destroyed in reverse, so the
    // previous device is restored before this one goes away.
    engine::SilentAudioDevice device{clock};
    engine::AudioDevice::Scope useDevice{device};
};

TEST_F(AudioSourceTest, AOneShotPlaysForTheClipsLengthOfFrameTimeAndThenStops) {
    auto& source = AddSource(false);
    EXPECT_FALSE(source.IsPlaying());
    source.Play();
    EXPECT_TRUE(source.IsPlaying());
    host.RunFrames(14);  // 0.467 s of the 0.5 s clip
    EXPECT_TRUE(source.IsPlaying());
    // Sixteen frames are 0.533 s, just past the end of the clip.
    host.RunFrames(2);
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_EQ(device.VoiceCount(), 0u);
}

TEST_F(AudioSourceTest, PlayRestartsFromTheBeginningWithOneVoice) {
    auto& source = AddSource(false);
    source.Play();
    host.RunFrames(14);
    source.Play();
    // 28 frames, or 0.933 s, have passed since the first Play. Without a restart the sound would
    // have ended at 0.5 s; with it, only 0.467 s have been played.
    host.RunFrames(14);
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_EQ(device.VoiceCount(), 1u);
}

TEST_F(AudioSourceTest, ALoopingSourcePlaysUntilStoppedDisabledOrDestroyed) {
    auto& looping = AddSource(true);
    looping.Play();
    // 3.33 s, more than six times the length of the clip.
    host.RunFrames(100);
    EXPECT_TRUE(looping.IsPlaying());
    looping.Stop();
    EXPECT_FALSE(looping.IsPlaying());

    looping.Play();
    // Disabling must end the voice at once: no frame runs before the count is read.
    looping.SetEnabled(false);
    EXPECT_EQ(device.VoiceCount(), 0u);

    auto& other = AddSource(true);
    other.Play();
    host.Destroy(&other.GetGameObject());
    // The count is read after a frame has run, so the check does not depend on the destruction
    // being immediate.
    host.RunFrame();
    EXPECT_EQ(device.VoiceCount(), 0u);
}

TEST_F(AudioSourceTest, PlayOnAwakeStartsTheSoundWhenTheSourceIsEnabled) {
    auto& object = host.CreateObject("Speaker");
    // Deactivated before the component is added, so the source is not enabled until it has its
    // clip. Play on awake is not set here; the test relies on it being on by default.
    object.SetActive(false);
    auto& source = object.AddComponent<engine::AudioSource>();
    source.SetClip(store.Load<engine::AudioClip>("Sound/beep"));
    EXPECT_FALSE(source.IsPlaying());
    object.SetActive(true);
    EXPECT_TRUE(source.IsPlaying());
}

TEST_F(AudioSourceTest, VolumeAndMuteReachTheSoundAlreadyPlaying) {
    ListeningDevice listening;
    // Replaces the fixture's device until the test ends. It has to be in place before Play, which
    // starts its voice on the current device.
    engine::AudioDevice::Scope use(listening);
    auto& source = AddSource(true);
    source.Play();
    // Each Listen moves the voice on by one frame, and the source loops, so the tone lasts through
    // the changes below.
    EXPECT_EQ(listening.Listen(1), (Samples{8000, 8000}));
    source.SetVolume(0.5f);
    EXPECT_EQ(listening.Listen(1), (Samples{4000, 4000}));
    source.SetMute(true);
    EXPECT_EQ(listening.Listen(1), (Samples{0, 0}));
    EXPECT_TRUE(source.IsPlaying());
    source.SetMute(false);
    source.SetVolume(7.0f);  // clamped to full volume
    EXPECT_FLOAT_EQ(source.Volume(), 1.0f);
    EXPECT_EQ(listening.Listen(1), (Samples{8000, 8000}));
    // A muted source starts muted.
    source.SetMute(true);
    // Play starts the sound afresh, so the mute must be applied to the new voice from its first
    // frame and not only when the setting changes.
    source.Play();
    EXPECT_EQ(listening.Listen(1), (Samples{0, 0}));
}

TEST_F(AudioSourceTest, LayoutFieldsAreReadAndAMissingClipIsLoggedAndPlaysNothing) {
    content.Write("Scenes/Room.json", R"({"objects": [
        {"name": "Music", "components": [{"type": "AudioSource", "clip": "Sound/beep", "volume": 0.25,
                                          "loop": true, "playOnAwake": false, "mute": true}]},
        {"name": "Broken", "components": [{"type": "AudioSource", "clip": "Sound/nothing"}]}]})");
    // Created before the scene loads, because a missing clip is reported during loading.
    engine::LogCapture log;
    ASSERT_TRUE(host.Scenes().LoadScene("Room"));

    auto* music = host.Find("Music")->GetComponent<engine::AudioSource>();
    ASSERT_NE(music, nullptr);
    ASSERT_NE(music->Clip(), nullptr);
    EXPECT_EQ(music->Clip()->Name(), "Sound/beep");
    EXPECT_FLOAT_EQ(music->Volume(), 0.25f);
    EXPECT_TRUE(music->Loop());
    EXPECT_FALSE(music->PlayOnAwake());
    EXPECT_TRUE(music->Mute());
    EXPECT_FALSE(music->IsPlaying());

    auto* broken = host.Find("Broken")->GetComponent<engine::AudioSource>();
    ASSERT_NE(broken, nullptr);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "no audio clip \"Sound/nothing\""));
    EXPECT_EQ(broken->Clip(), nullptr);
    // A missing clip does not remove the component; it stays with a null clip, and Play must then
    // start no voice.
    broken->Play();
    EXPECT_FALSE(broken->IsPlaying());
    EXPECT_EQ(device.VoiceCount(), 0u);
}

TEST_F(AudioSourceTest, ACopiedSourceKeepsItsSettingsButNotTheOriginalsSound) {
    auto& source = AddSource(true);
    source.SetVolume(0.5f);
    source.Play();
    // Copied while the original is sounding, which is when a copy could wrongly take over its
    // voice.
    auto* copy = host.Instantiate(source.GetGameObject())->GetComponent<engine::AudioSource>();
    ASSERT_NE(copy, nullptr);
    EXPECT_FALSE(copy->IsPlaying());
    EXPECT_FLOAT_EQ(copy->Volume(), 0.5f);
    // If the copy held the original's voice id, this Stop would silence the original.
    copy->Stop();
    EXPECT_TRUE(source.IsPlaying());
}

}  // namespace
