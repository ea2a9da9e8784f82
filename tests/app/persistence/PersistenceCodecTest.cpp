// The byte forms of the outfit, the account file and the shop progress:
// they round-trip, their layout stays what files already on devices hold,
// and anything that is not exactly one record is refused without a crash.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <limits>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "app/persistence/AccountInfo.h"
#include "app/persistence/AccountSaveUnlockedContents.h"
#include "app/persistence/RecordWriter.h"
#include "app/persistence/SaveContext.h"

namespace {

using vestiqora::AccountInfo;
using vestiqora::AccountSaveUnlockedContents;
using vestiqora::RecordWriter;
using vestiqora::SaveContext;

std::vector<std::byte> Hex(std::initializer_list<int> values) {
    std::vector<std::byte> out;
    for (int v : values) out.push_back(static_cast<std::byte>(v));
    return out;
}

SaveContext FullContext() {
    SaveContext context;
    context.SaveVersion = 7;
    for (std::size_t i = 0; i < context.itemStates.size(); ++i) {
        auto& state = context.itemStates[i];
        const float f = static_cast<float>(i);
        state.equipItemType =
            i % 3 == 0 ? "" : "type_" + std::to_string(i) + (i == 5 ? std::string("\0é", 3) : "");
        state.equipItemID = i % 3 == 0 ? -1 : static_cast<int32_t>(i * 1000 + 7);
        state.color1 = {f, 0.25f, -1.5f, 1.0f};
        state.color2 = {0.5f, f / 7.0f, 3.0e-39f, -0.0f};  // a subnormal and a negative zero survive too
        state.position = {f, -f, 0.125f};
        state.rot = glm::quat(0.5f, 0.5f, -0.5f, f);
    }
    context.cameraPosition = {1.5f, -2.25f, 1e6f};
    context.cameraRotation = glm::quat(0.1f, 0.2f, 0.3f, 0.9f);
    context.hairPaletteIndex = -3;
    context.browPaletteIndex = std::numeric_limits<int32_t>::max();
    return context;
}

AccountInfo SignedInAccount() {
    using namespace std::chrono;
    AccountInfo info;
    info.SaveVersion = 2;
    info.loginAccountType = 2;
    info.IsFirstLogin = false;
    info.IsUserAgreed = true;
    info.BgmPlay = false;
    info.EffectPlay = true;
    info.lastDailyReward = local_days{year{2031} / March / 9} + hours{23} + minutes{59} + seconds{58};
    return info;
}

AccountSaveUnlockedContents SomeContents() {
    AccountSaveUnlockedContents contents;
    contents.itemStampCount = {{5, 2}, {3, 1}, {-1, std::numeric_limits<int32_t>::min()}};
    contents.unlockedPackages = {2, 2, 7};
    contents.unlockedItems = {{"hat", 102}, {"onepiece", 200}, {"", 0}, {"hat", 103}};
    contents.customColor = {4, 4, 0};
    return contents;
}

// One encoder with the decoder that must take its bytes back.
struct Codec {
    const char* name;
    std::function<std::vector<std::byte>()> encode;
    std::function<bool(std::span<const std::byte>)> decodesToOriginal;
    std::function<bool(std::span<const std::byte>)> decodes;
};

std::vector<Codec> Codecs() {
    return {
        {"SaveContext", [] { return FullContext().Encode(); },
         [](auto bytes) { return SaveContext::Decode(bytes) == FullContext(); },
         [](auto bytes) { return SaveContext::Decode(bytes).has_value(); }},
        {"AccountInfo", [] { return SignedInAccount().Encode(); },
         [](auto bytes) { return AccountInfo::Decode(bytes) == SignedInAccount(); },
         [](auto bytes) { return AccountInfo::Decode(bytes).has_value(); }},
        {"UnlockedContents", [] { return SomeContents().Encode(); },
         [](auto bytes) { return AccountSaveUnlockedContents::Decode(bytes) == SomeContents(); },
         [](auto bytes) { return AccountSaveUnlockedContents::Decode(bytes).has_value(); }},
        {"EmptyUnlockedContents", [] { return AccountSaveUnlockedContents{}.Encode(); },
         [](auto bytes) {
             return AccountSaveUnlockedContents::Decode(bytes) == AccountSaveUnlockedContents{};
         },
         [](auto bytes) { return AccountSaveUnlockedContents::Decode(bytes).has_value(); }},
    };
}

TEST(PersistenceCodec, EveryRecordRoundTrips) {
    for (const auto& codec : Codecs()) EXPECT_TRUE(codec.decodesToOriginal(codec.encode())) << codec.name;
}

TEST(PersistenceCodec, EveryTruncationAndEveryExtraByteIsRefused) {
    for (const auto& codec : Codecs()) {
        auto bytes = codec.encode();
        for (std::size_t length = 0; length < bytes.size(); ++length)
            EXPECT_FALSE(codec.decodes(std::span(bytes).first(length))) << codec.name << " cut to " << length;
        bytes.push_back(std::byte{0});
        EXPECT_FALSE(codec.decodes(bytes)) << codec.name << " with a trailing byte";
    }
}

TEST(PersistenceCodec, OtherVersionsAreRefused) {
    for (const auto& codec : Codecs()) {
        for (std::uint32_t version : {0u, 2u, 0x01000000u, 0xFFFFFFFFu}) {
            auto bytes = codec.encode();
            for (int i = 0; i < 4; ++i) bytes[i] = static_cast<std::byte>((version >> (8 * i)) & 0xFF);
            EXPECT_FALSE(codec.decodes(bytes)) << codec.name << " version " << version;
        }
    }
}

TEST(PersistenceCodec, RandomBytesAreRefused) {
    std::mt19937 random(20240607);
    for (const auto& codec : Codecs()) {
        const auto size = codec.encode().size();
        for (int round = 0; round < 300; ++round) {
            std::vector<std::byte> bytes(random() % (2 * size + 8));
            for (auto& b : bytes) b = static_cast<std::byte>(random());
            // Half of them carry a valid version, so the body is what gets judged.
            if (round % 2 == 0 && bytes.size() >= 4)
                bytes[0] = std::byte{1}, bytes[1] = bytes[2] = bytes[3] = std::byte{0};
            EXPECT_FALSE(codec.decodes(bytes)) << codec.name << " round " << round;
        }
    }
}

// Files already written must stay readable: these are the bytes a device holds.
TEST(PersistenceCodec, AccountFileLayoutIsPinned) {
    EXPECT_EQ(AccountInfo{}.Encode(),
              Hex({1,    0,    0,    0,                    // encoding version
                   0,    0,    0,    0,                    // SaveVersion
                   0,    0,    0,    0,                    // loginAccountType
                   1,    0,    1,    1,                    // first login, agreed, music, effects
                   0x00, 0x04, 0xf1, 0x19, 0, 0, 0, 0}));  // 1983-10-17 08:00 in seconds
}

TEST(PersistenceCodec, UnlockedContentsLayoutIsPinned) {
    AccountSaveUnlockedContents contents;
    contents.itemStampCount = {{3, 2}};
    contents.unlockedPackages = {258};
    contents.unlockedItems = {{"bg", -2}};
    contents.customColor = {};
    EXPECT_EQ(contents.Encode(),
              Hex({1, 0, 0, 0,                                 // encoding version
                   1, 0, 0, 0, 3, 0, 0, 0, 2,   0,   0,    0,  // one stamp entry: offer 3, 2 stamps
                   1, 0, 0, 0, 2, 1, 0, 0,                     // one package: 258
                   1, 0, 0, 0, 2, 0, 0, 0, 'b', 'g', 0xfe, 0xff, 0xff, 0xff,  // ("bg", -2)
                   0, 0, 0, 0}));                                             // no colours
}

TEST(PersistenceCodec, OutfitLayoutStartsWithVersionAndFortyStates) {
    const auto bytes = SaveContext{}.Encode();
    EXPECT_EQ(std::vector<std::byte>(bytes.begin(), bytes.begin() + 12),
              Hex({1, 0, 0, 0, 0, 0, 0, 0, 40, 0, 0, 0}));
    // An empty state: "" then id -1, colours, position, identity rotation.
    const auto firstState = std::vector<std::byte>(bytes.begin() + 12, bytes.begin() + 20);
    EXPECT_EQ(firstState, Hex({0, 0, 0, 0, 0xff, 0xff, 0xff, 0xff}));
    EXPECT_EQ(bytes.size(), 12u + 40u * 68u + 12u + 16u + 8u);
}

TEST(PersistenceCodec, BrokenFieldsAreRefused) {
    // A bool byte that is neither 0 nor 1.
    auto account = AccountInfo{}.Encode();
    account[13] = std::byte{2};
    EXPECT_FALSE(AccountInfo::Decode(account));

    // A state count other than 40.
    for (std::uint32_t count : {39u, 41u, 0u}) {
        auto outfit = SaveContext{}.Encode();
        outfit[8] = static_cast<std::byte>(count);
        EXPECT_FALSE(SaveContext::Decode(outfit)) << count;
    }

    // A string length far beyond the bytes left must not be trusted.
    auto outfit = SaveContext{}.Encode();
    for (int i = 12; i < 16; ++i) outfit[i] = std::byte{0xff};
    EXPECT_FALSE(SaveContext::Decode(outfit));

    // A list length far beyond the bytes left.
    RecordWriter writer;
    writer.U32(AccountSaveUnlockedContents::kEncodingVersion);
    writer.U32(0x7fffffff);
    EXPECT_FALSE(AccountSaveUnlockedContents::Decode(writer.Take()));
}

TEST(PersistenceCodec, UnlockedContentsWithRepeatedKeysAreRefused) {
    AccountSaveUnlockedContents stamps;
    stamps.itemStampCount = {{3, 1}, {4, 1}, {3, 2}};
    EXPECT_FALSE(AccountSaveUnlockedContents::Decode(stamps.Encode()));

    AccountSaveUnlockedContents items;
    items.unlockedItems = {{"hat", 1}, {"hat", 2}, {"hat", 1}};
    EXPECT_FALSE(AccountSaveUnlockedContents::Decode(items.Encode()));

    // Repeats are legal where the record allows them.
    AccountSaveUnlockedContents repeats;
    repeats.unlockedPackages = {2, 2};
    repeats.customColor = {1, 1};
    repeats.unlockedItems = {{"hat", 1}, {"shirts", 1}};
    EXPECT_EQ(AccountSaveUnlockedContents::Decode(repeats.Encode()), repeats);
}

}  // namespace
