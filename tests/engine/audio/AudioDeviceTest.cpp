/*
 * Checks which device opening yields, how the current device is swapped and restored, and how a
 * silent device keeps time. A test that opens a device first picks SDL's driver through the
 * environment, because the choice must be in place before the open. Silent devices are moved on by
 * advancing a simulated clock, while the SDL device runs in real time and has to be waited for.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioFormat.h"
#include "engine/audio/SilentAudioDevice.h"
#include "engine/runtime/Clock.h"
#include "engine/runtime/Logger.h"

namespace {

// Chooses SDL's audio driver for the life of a test.
class AudioDriver {
public:
    // The last argument makes the name replace a value already in the environment.
    explicit AudioDriver(const char* name) { setenv("SDL_AUDIODRIVER", name, 1); }
    ~AudioDriver() { unsetenv("SDL_AUDIODRIVER"); }
};

// The length is cut to whole frames before it is doubled for stereo, so the sample count is always
// even.
std::shared_ptr<const engine::AudioClip> Tone(double seconds) {
    return std::make_shared<engine::AudioClip>(
        "tone", std::vector<std::int16_t>(std::size_t(seconds * engine::kMixerRate) * 2, 1000));
}

TEST(AudioDeviceTest, WithoutAnAudioDriverSoundsGoToASilentDeviceAfterOneWarning) {
    AudioDriver driver("no-such-driver");
    engine::SimulatedClock clock;
    engine::LogCapture log;
    auto device = engine::AudioDevice::Open(clock);
    ASSERT_NE(device, nullptr);
    EXPECT_TRUE(device->IsSilent());
    // Fatal on a mismatch, because the next line reads the first entry.
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].level, engine::LogLevel::Warning);
    EXPECT_TRUE(log.Contains("Audio: no output device ("));

    // The fallback runs on the clock it was given.
    const auto voice = device->Play(Tone(0.1), 1.0f, false);
    // The tone lasts 0.1 s: at 0.09 s it is still playing, and at 0.11 s it has ended.
    clock.Advance(0.09);
    EXPECT_TRUE(device->IsPlaying(voice));
    clock.Advance(0.02);
    EXPECT_FALSE(device->IsPlaying(voice));
}

TEST(AudioDeviceTest, AnSdlDeviceMixesOnItsOwnThreadUntilTheSoundEnds) {
    AudioDriver driver("dummy");  // SDL's driver that consumes sound in real time
    engine::SimulatedClock clock;
    auto device = engine::AudioDevice::Open(clock);
    ASSERT_NE(device, nullptr);
    ASSERT_FALSE(device->IsSilent());
    const auto voice = device->Play(Tone(0.05), 1.0f, false);
    // Real time is needed here, as the simulated clock is never advanced. The limit keeps a stuck
    // device from hanging the test; the final check then reports it.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (device->IsPlaying(voice) && std::chrono::steady_clock::now() < giveUp)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_FALSE(device->IsPlaying(voice));
}

TEST(AudioDeviceTest, TheCurrentDeviceIsSilentUntilOneIsSetAndAScopeRestoresThePrevious) {
    EXPECT_TRUE(engine::AudioDevice::Current().IsSilent());
    auto* fallback = &engine::AudioDevice::Current();
    engine::SimulatedClock clock;
    // Both devices are silent, so IsSilent could not tell them apart and the checks compare
    // addresses.
    engine::SilentAudioDevice outer(clock), inner(clock);
    {
        engine::AudioDevice::Scope useOuter(outer);
        {
            engine::AudioDevice::Scope useInner(inner);
            EXPECT_EQ(&engine::AudioDevice::Current(), &inner);
        }
        EXPECT_EQ(&engine::AudioDevice::Current(), &outer);
    }
    EXPECT_EQ(&engine::AudioDevice::Current(), fallback);
}

TEST(AudioDeviceTest, TheSilentDeviceKeepsTimeFromItsStartWithoutDrifting) {
    engine::SimulatedClock clock;
    clock.Advance(5.0);  // a device made mid-run counts from then
    engine::SilentAudioDevice device(clock);
    const auto voice = device.Play(Tone(1.0), 1.0f, false);
    // A thousand small steps that each round down must still add up to 1 s.
    for (int i = 0; i < 999; ++i) {
        // At 44100 Hz a millisecond is 44.1 frames. Dropping the fraction at each step would reach
        // only 999 * 44 + 88 = 44044 of the 44100 frames by the end, and the voice would still be
        // playing at the last check.
        clock.Advance(1.0 / 1000);
        ASSERT_TRUE(device.IsPlaying(voice)) << i;
    }
    clock.Advance(2.0 / 1000);
    EXPECT_FALSE(device.IsPlaying(voice));
}

}  // namespace
