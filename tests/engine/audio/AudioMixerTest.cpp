/*
 * Feeds clips of a few frames straight into a mixer and compares the exact samples that come out.
 * Output is interleaved stereo, so each frame is a pair of values. A voice keeps its position
 * between calls, and both mixing and advancing move it on, so the order of calls decides which
 * frames the next mix returns.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"

namespace {

using Samples = std::vector<std::int16_t>;

// Samples are given as left/right pairs, so {1, 1, 2, 2} is a clip of two frames.
std::shared_ptr<const engine::AudioClip> Clip(Samples stereo) {
    return std::make_shared<engine::AudioClip>("test", std::move(stereo));
}

// The mixer learns the number of frames from the size of the buffer, two values to a frame.
Samples Mix(engine::AudioMixer& mixer, std::size_t frames) {
    Samples out(frames * 2, 12345);  // stale data the mixer must overwrite
    mixer.Mix(out);
    return out;
}

TEST(AudioMixerTest, VoicesAreScaledByTheirGainAndSummed) {
    engine::AudioMixer mixer;
    mixer.Start(Clip({1000, -1000, 2000, -2000}), 1.0f, false);
    mixer.Start(Clip({100, 100, 100, 100}), 0.5f, false);
    // The second voice adds 100 * 0.5 = 50 to each sample of the first, so 1000 becomes 1050 and
    // -1000 becomes -950.
    EXPECT_EQ(Mix(mixer, 2), (Samples{1050, -950, 2050, -1950}));
}

TEST(AudioMixerTest, GainChangesApplyToAPlayingVoiceAndZeroIsSilentButKeepsPlaying) {
    engine::AudioMixer mixer;
    // Four frames, of which the three mixes below take one each, so the voice cannot run out
    // before the test ends.
    const auto id = mixer.Start(Clip(Samples(8, 1000)), 1.0f, false);
    EXPECT_EQ(Mix(mixer, 1), (Samples{1000, 1000}));
    mixer.SetGain(id, 0.0f);
    EXPECT_EQ(Mix(mixer, 1), (Samples{0, 0}));
    EXPECT_TRUE(mixer.IsPlaying(id));
    mixer.SetGain(id, 0.25f);
    EXPECT_EQ(Mix(mixer, 1), (Samples{250, 250}));
}

TEST(AudioMixerTest, LoudVoicesSaturateInsteadOfWrappingAround) {
    engine::AudioMixer mixer;
    mixer.Start(Clip({30000, -30000}), 1.0f, false);
    mixer.Start(Clip({30000, -30000}), 1.0f, false);
    // The sum of 60000 is held at 32767; wrapping would turn it into 60000 - 65536 = -5536.
    EXPECT_EQ(Mix(mixer, 1), (Samples{32767, -32768}));
}

TEST(AudioMixerTest, AOneShotEndsAtItsLastFrameAndLeavesSilenceAfterIt) {
    engine::AudioMixer mixer;
    const auto id = mixer.Start(Clip({1, 1, 2, 2, 3, 3}), 1.0f, false);
    // Five frames are asked of a clip of three. The voice ends inside this call and is already
    // gone from the count afterwards.
    EXPECT_EQ(Mix(mixer, 5), (Samples{1, 1, 2, 2, 3, 3, 0, 0, 0, 0}));
    EXPECT_FALSE(mixer.IsPlaying(id));
    EXPECT_EQ(mixer.VoiceCount(), 0u);
}

TEST(AudioMixerTest, ALoopingVoiceWrapsAcrossBlocksAndRunsUntilStopped) {
    engine::AudioMixer mixer;
    const auto id = mixer.Start(Clip({1, 1, 2, 2, 3, 3}), 1.0f, true);
    // Longer than the mixer's internal block, so wrapping meets block edges.
    const auto out = Mix(mixer, 1000);
    // Output frame n holds clip frame n % 3, whose value is one more than its index: frame 999
    // gives 0 + 1 = 1.
    for (std::size_t frame = 0; frame < 1000; ++frame)
        ASSERT_EQ(out[frame * 2], std::int16_t(frame % 3 + 1)) << frame;
    EXPECT_TRUE(mixer.IsPlaying(id));
    mixer.Stop(id);
    EXPECT_FALSE(mixer.IsPlaying(id));
    EXPECT_EQ(Mix(mixer, 1), (Samples{0, 0}));
}

TEST(AudioMixerTest, AdvancingMovesVoicesOnLikeMixing) {
    engine::AudioMixer mixer;
    const auto oneShot = mixer.Start(Clip(Samples(20, 5)), 1.0f, false);
    const auto looping = mixer.Start(Clip({1, 1, 2, 2, 3, 3}), 1.0f, true);
    // Ten frames less nine leaves the one-shot a single frame. The mix below therefore gives 5 + 1
    // = 6 and then the looping voice's 2 alone.
    mixer.Advance(9);
    EXPECT_TRUE(mixer.IsPlaying(oneShot));
    // Looping voice is now at frame 9 % 3 == 0, one-shot at its last frame.
    EXPECT_EQ(Mix(mixer, 2), (Samples{6, 6, 2, 2}));
    EXPECT_FALSE(mixer.IsPlaying(oneShot));
    EXPECT_TRUE(mixer.IsPlaying(looping));
}

TEST(AudioMixerTest, VoiceIdsAreNeverReusedAcrossMixers) {
    engine::AudioMixer first, second;
    const auto a = first.Start(Clip({1, 1}), 1.0f, true);
    const auto b = second.Start(Clip({1, 1}), 1.0f, true);
    // Ids that differ between mixers keep one held from an earlier mixer from reaching a
    // stranger's voice in another.
    EXPECT_NE(a, b);
    EXPECT_FALSE(first.IsPlaying(b));
    second.Stop(a);  // not its voice: nothing happens
    EXPECT_TRUE(first.IsPlaying(a));
}

}  // namespace
