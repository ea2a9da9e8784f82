// The garment check's measures: which kinds it checks, the share of changed
// pixels in the middle of two pictures, the list of known failures and the
// command line that asks for the check.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/styledb/StyleDB.h"
#include "engine/runtime/ResourceStore.h"
#include "studio/GarmentCheck.h"
#include "studio/StudioOptions.h"
#include "support/TempDir.h"

namespace {

using vestiqora::studio::GarmentCheck;

// Tests the garment check's parts without rendering: small grey pictures with one painted pixel
// stand for the bare and the dressed model, a temporary file holds the known failures, and
// argument lists go straight to the parser. The test of item kinds loads the shipped tables into
// the shared StyleDB and unloads them afterwards.
engine::RgbImage Filled(int size, std::uint8_t level) {
    return {size, size, std::vector<std::uint8_t>(static_cast<std::size_t>(size * size * 3), level)};
}

void Paint(engine::RgbImage& image, int x, int y, std::uint8_t red) {
    // Three bytes a pixel, row by row: (5, 5) in a picture 10 wide is byte 165. Green and blue
    // stay as they were, so a change in one channel has to be enough to count.
    image.rgb[(static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) +
               static_cast<std::size_t>(x)) *
              3] = red;
}

TEST(GarmentCheck, ChecksWhatIsPutOnTheModelAndGuardsTheHandsFromGarments) {
    engine::ResourceStore store(VQ_CONTENT_DIR);
    vestiqora::StyleDB::UnloadDB();
    vestiqora::StyleDB::LoadDB(store);
    for (const char* type : {"shirts", "skirts", "onepiece", "socks", "underwear"}) {
        EXPECT_TRUE(GarmentCheck::IsGarment(type)) << type;
        EXPECT_TRUE(GarmentCheck::IsChecked(type)) << type;
    }
    // Worn or painted on, so checked, but not garments.
    for (const char* type : {"hair", "shoes", "lips", "tatoo", "necklace", "left_bracelet", "hat"}) {
        EXPECT_FALSE(GarmentCheck::IsGarment(type)) << type;
        EXPECT_TRUE(GarmentCheck::IsChecked(type)) << type;
    }
    for (const char* type : {"animation", "facial", "eyeball", "bg", "skin", "eyeshadow_color"})
        EXPECT_FALSE(GarmentCheck::IsChecked(type)) << type;
    vestiqora::StyleDB::UnloadDB();
}

TEST(GarmentCheck, CountsThePixelsThatChangedBeyondTheLevelInsideTheMiddle) {
    const auto bare = Filled(10, 100);
    // The middle is a fraction of each side: 0.4 of 10 pixels leaves a 4 by 4 square, where one
    // changed pixel is 1/16. With 1.0 the same pixel is 1/100.
    struct Case {
        int x, y;
        std::uint8_t red;
        double middle;
        double share;
    };
    // A difference equal to kChangeLevel does not count; one more does. The sums must fit a byte,
    // so a kChangeLevel above 154 would not compile here. The rows with red 0 show that darkening
    // counts too.
    const Case cases[] = {
        {5, 5, 100, 1.0, 0.0},                                // nothing changed
        {5, 5, 100 + GarmentCheck::kChangeLevel, 1.0, 0.0},   // within the level
        {5, 5, 101 + GarmentCheck::kChangeLevel, 1.0, 0.01},  // one pixel of a hundred
        {5, 5, 0, 0.4, 1.0 / 16.0},                           // one of the middle 4x4
        {0, 0, 0, 0.4, 0.0},                                  // outside the middle
    };
    for (const auto& c : cases) {
        // A fresh copy for each case, so that one painted pixel is the sole difference.
        auto dressed = bare;
        Paint(dressed, c.x, c.y, c.red);
        EXPECT_DOUBLE_EQ(GarmentCheck::ChangedShare(bare, dressed, c.middle), c.share)
            << c.x << "," << c.y << " red " << int(c.red) << " middle " << c.middle;
    }
    // Pictures that cannot be compared count as changed everywhere.
    EXPECT_EQ(GarmentCheck::ChangedShare(bare, Filled(8, 100)), 1.0);
    // Equal in size but without pixels to take a share of, so the result is expected to be 1.0 and
    // not a match.
    EXPECT_EQ(GarmentCheck::ChangedShare({}, {}), 1.0);
}

TEST(GarmentCheck, TheKnownListHoldsOneFailureALineAndSkipsCommentsAndBlanks) {
    testsupport::TempDir dir;
    // The four lines try a comment, a Windows line ending, a blank line and trailing spaces. Two
    // entries are expected, without the carriage return or the spaces, since failures are matched
    // by their exact text.
    dir.Write("known.txt",
              "# hands inside the flared skirt\n"
              "skirts 152: garment pixels on the left hand\r\n"
              "\n"
              "socks 254: no pixel change against the bare model  \n");
    std::string error;
    const auto known = GarmentCheck::ReadKnown(dir.Path() / "known.txt", error);
    EXPECT_EQ(error, "");
    EXPECT_EQ(known, (std::set<std::string>{"skirts 152: garment pixels on the left hand",
                                            "socks 254: no pixel change against the bare model"}));
    // The error was empty until now, so the file name found in it must come from this call.
    GarmentCheck::ReadKnown(dir.Path() / "missing.txt", error);
    EXPECT_NE(error.find("missing.txt"), std::string::npos);
}

TEST(GarmentCheck, TheCommandLineNamesTheKnownList) {
    // The arguments here include the program name. An empty known in an accepted row means that no
    // list was given; --known without a value and a stray folder are refused.
    struct Case {
        std::vector<const char*> args;
        bool ok;
        const char* known;
    };
    const Case cases[] = {
        {{"studio", "garment-check"}, true, ""},
        {{"studio", "garment-check", "--known", "list.txt"}, true, "list.txt"},
        {{"studio", "garment-check", "--known"}, false, ""},
        {{"studio", "garment-check", "out"}, false, ""},
    };
    for (const auto& c : cases) {
        std::string error;
        const auto options = vestiqora::studio::ParseStudioOptions(static_cast<int>(c.args.size()),
                                                                   c.args.data(), "content", error);
        ASSERT_EQ(options.has_value(), c.ok) << c.args.size() << " arguments, error " << error;
        // A refused row has no options to look into.
        if (!options) continue;
        EXPECT_EQ(options->command, "garment-check");
        EXPECT_EQ(options->knownFailures, c.known);
    }
}

}  // namespace
