/*
 * Loads sounds through a ResourceStore and checks the clip that comes back, which holds
 * interleaved 16-bit stereo at the mixer rate in whatever form the file held its sound. The
 * fixture tests put a small file into a temporary content directory, load it by its name without
 * the extension, and compare samples, frame count or logged errors. The last two tests read the
 * shipped content directory instead and judge length, loudness and the ends of the music loop.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioFormat.h"
#include "engine/audio/WavBytes.h"
#include "engine/runtime/Logger.h"
#include "engine/runtime/ResourceStore.h"
#include "support/TempDir.h"

namespace {

using audiotest::Pcm16;
using audiotest::WavFields;
using audiotest::WavFile;
using Samples = std::vector<std::int16_t>;

class AudioClipTest : public ::testing::Test {
protected:
    AudioClipTest() : store(content.Path()) {}

    // The extension is added for the file but not for the load, so the store has to find the .wav
    // itself. A failed load comes back as null, which is why callers assert before using the clip.
    // Within a test each call uses a new name, so an earlier clip cannot answer for a later one.
    std::shared_ptr<engine::AudioClip> LoadWav(const std::string& name, const std::string& bytes) {
        content.Write(name + ".wav", bytes);
        return store.Load<engine::AudioClip>(name);
    }

    // Members are built in this order, and the store's constructor argument is the path of this
    // directory, so the directory must stay declared first.
    testsupport::TempDir content;
    engine::ResourceStore store;
    engine::LogCapture log;
};

TEST_F(AudioClipTest, SixteenBitStereoAtTheMixerRateIsKeptSampleForSample) {
    // Three left/right pairs. The two extremes of the 16-bit range would show up any scaling or
    // clipping on the way in.
    const Samples samples{100, -100, 32767, -32768, 7, 8};
    auto clip = LoadWav("stereo", WavFile({.channels = 2}, Pcm16(samples)));
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->Name(), "stereo");
    EXPECT_EQ(clip->Samples(), samples);
    EXPECT_EQ(clip->Frames(), 3u);
}

TEST_F(AudioClipTest, MonoIsPlayedOnBothSidesAndEightBitIsWidened) {
    // Default fields mean 16-bit mono at 44100 Hz, so only the channel count has to change: each
    // sample appears twice in a row.
    auto mono16 = LoadWav("mono16", WavFile({}, Pcm16({1000, -2000})));
    ASSERT_NE(mono16, nullptr);
    EXPECT_EQ(mono16->Samples(), (Samples{1000, 1000, -2000, -2000}));

    // 8-bit WAV is unsigned around 128.
    auto mono8 = LoadWav("mono8", WavFile({.bits = 8}, std::string{char(128), char(255), char(0)}));
    ASSERT_NE(mono8, nullptr);
    // Widening is (value - 128) * 256: 128 gives 0, 255 gives 127 * 256 = 32512 and 0 gives
    // -32768, each then doubled for left and right.
    EXPECT_EQ(mono8->Samples(), (Samples{0, 0, 127 << 8, 127 << 8, -32768, -32768}));
}

TEST_F(AudioClipTest, OtherRatesAreResampledToTheMixerRateKeepingTheDuration) {
    // Half the mixer rate: twice the frames, the new ones halfway between.
    auto half = LoadWav("half", WavFile({.rate = engine::kMixerRate / 2}, Pcm16({0, 1000, 2000, 3000})));
    ASSERT_NE(half, nullptr);
    ASSERT_EQ(half->Frames(), 8u);
    // Samples are interleaved, so index 2 is the left side of frame 1, halfway between 0 and 1000.
    // Index 4 is frame 2, the original 1000, and index 6 is frame 3, halfway to 2000.
    EXPECT_EQ(half->Samples()[2], 500);
    EXPECT_EQ(half->Samples()[4], 1000);
    EXPECT_EQ(half->Samples()[6], 1500);

    // One second at 8 kHz stays one second long.
    auto slow = LoadWav("slow", WavFile({.rate = 8000}, Pcm16(Samples(8000, 42))));
    ASSERT_NE(slow, nullptr);
    // An exact count leaves no room for a last frame lost to rounding in the rate conversion.
    EXPECT_EQ(slow->Frames(), std::size_t(engine::kMixerRate));
    EXPECT_DOUBLE_EQ(slow->Length(), 1.0);
}

TEST_F(AudioClipTest, UnusableFilesAreLoggedAndGiveNoClip) {
    struct Case {
        std::string name;
        std::string bytes;
        std::string logged;
    };
    // Each row is unusable for one reason. The truncated file declares 1000 data bytes but carries
    // 4. The last two are also written with a .wav extension, so their messages show that the
    // content decides the decoder: "OggS" is enough to be taken for Ogg, and the rest then fails
    // to decode.
    const std::vector<Case> cases{
        {"float", WavFile({.format = 3, .bits = 32}, std::string(8, '\0')),
         "unsupported WAV encoding (format 3, 32 bits)"},
        {"bits24", WavFile({.bits = 24}, std::string(6, '\0')),
         "unsupported WAV encoding (format 1, 24 bits)"},
        {"nofmt", WavFile({.withFormatChunk = false}, Pcm16({1, 2})), "WAV format chunk missing"},
        {"truncated", WavFile({.declaredDataSize = 1000}, Pcm16({1, 2})),
         "WAV data chunk missing or truncated"},
        {"text", "just some text, not audio", "not a WAV or Ogg Vorbis file"},
        {"badogg", "OggS" + std::string(200, 'x'), "not a decodable Ogg Vorbis stream"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this, an error left by the previous row could satisfy the checks of this one.
        log.Clear();
        EXPECT_EQ(LoadWav(c.name, c.bytes), nullptr);
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "AudioClip " + c.name + ": ")) << c.name;
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, c.logged)) << c.name;
    }
}

TEST_F(AudioClipTest, OggFilesAreFoundUnderTheSameNameAndDecoded) {
    // A Vorbis file named .ogg and a WAV named .wav load the same way.
    std::filesystem::copy_file(std::filesystem::path(VQ_CONTENT_DIR) / "Sound/bgm_loop.ogg",
                               content.Path() / "music.ogg");
    auto clip = store.Load<engine::AudioClip>("music");
    ASSERT_NE(clip, nullptr);
    EXPECT_NEAR(clip->Length(), 12.0, 0.01);
    // A correct length could also come from a buffer of zeros; a sample above 1000 in magnitude
    // shows that sound was decoded.
    EXPECT_TRUE(std::any_of(clip->Samples().begin(), clip->Samples().end(),
                            [](std::int16_t s) { return std::abs(s) > 1000; }));
}

TEST(ShippedSoundsTest, TheThreeSoundsLoadAndAreAudible) {
    engine::ResourceStore store(VQ_CONTENT_DIR);
    engine::LogCapture log;
    struct Expect {
        std::string name;
        double minSeconds, maxSeconds;
    };
    for (const auto& e : std::vector<Expect>{
             {"Sound/bgm_loop", 8, 15}, {"Sound/select", 0.01, 0.3}, {"Sound/get_item", 0.2, 2}}) {
        SCOPED_TRACE(e.name);
        auto clip = store.Load<engine::AudioClip>(e.name);
        ASSERT_NE(clip, nullptr);
        EXPECT_GE(clip->Length(), e.minSeconds);
        EXPECT_LE(clip->Length(), e.maxSeconds);
        // The projection compares magnitudes but the result is the sample itself, which may be
        // negative, so the checks below take its magnitude again. As an int, -32768 has a
        // magnitude that fits.
        const auto peak =
            std::ranges::max(clip->Samples(), {}, [](std::int16_t s) { return std::abs(int(s)); });
        EXPECT_GT(std::abs(int(peak)), 3000);   // heard
        EXPECT_LT(std::abs(int(peak)), 32000);  // not clipped
    }
    // The capture spans the three loads, so a mere warning from one of them fails the test too.
    EXPECT_TRUE(log.Lines().empty());
}

TEST(ShippedSoundsTest, TheMusicLoopStartsAndEndsAtSilenceSoTheSeamIsInaudible) {
    engine::ResourceStore store(VQ_CONTENT_DIR);
    auto clip = store.Load<engine::AudioClip>("Sound/bgm_loop");
    ASSERT_NE(clip, nullptr);
    const auto& samples = clip->Samples();
    // Lossy coding leaves a little noise; the seam must stay far below the music.
    for (std::size_t i = 0; i < 64; ++i) {
        // The index counts single samples, so 64 of them are 32 stereo frames at each end of the
        // loop.
        EXPECT_LT(std::abs(int(samples[i])), 300) << i;
        EXPECT_LT(std::abs(int(samples[samples.size() - 1 - i])), 300) << i;
    }
}

}  // namespace
