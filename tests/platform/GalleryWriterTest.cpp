/*
 * Checks how pictures and encoded media land in an album folder, and what happens when a save is
 * refused or fails. The saving tests point a writer at a temporary folder, call SaveImage or
 * CopyMedia, and look at the files themselves through Contents, the PNG reader or directory
 * listings. The last test changes environment variables to see which source decides the pictures
 * folder.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "platform/gallery/DesktopGalleryWriter.h"
#include "platform/image/PngCodec.h"
#include "support/PlatformLogCapture.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using platform::DesktopGalleryWriter;
using platform::ImageFormat;
using platform::LogSeverity;
using testsupport::ScopedEnv;

// Stores three bytes per pixel, row after row. The channels depend on x and y differently, so
// swapped axes or channels show up. The casts wrap at 256: at x = 39 red is 273, stored as 17.
platform::RgbPixels Picture(int width, int height) {
    platform::RgbPixels image{width, height, {}};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.rgb.insert(image.rgb.end(),
                             {static_cast<std::uint8_t>(x * 7), static_cast<std::uint8_t>(y * 5),
                              static_cast<std::uint8_t>(x + y)});
    return image;
}

// A file that cannot be opened gives an empty string, so a comparison with known text fails
// without throwing.
std::string Contents(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

TEST(DesktopGalleryWriter, APictureIsAPngInTheAlbumWithItsPixels) {
    testsupport::TempDir dir;
    DesktopGalleryWriter gallery(dir.Path());
    const auto image = Picture(40, 30);
    const auto path = gallery.SaveImage(image, "Vestiqora", "Photo_1", ImageFormat::PNG, 90);
    ASSERT_TRUE(path);
    EXPECT_EQ(fs::path(*path), dir.Path() / "Vestiqora" / "Photo_1.png");
    std::string problem;
    const auto decoded = platform::ReadPngFile(*path, problem);
    ASSERT_TRUE(decoded) << problem;
    ASSERT_EQ(decoded->width, 40);
    ASSERT_EQ(decoded->height, 30);
    // The decoded picture has four bytes per pixel and the source three, hence the two strides:
    // pixel 10 starts at byte 40 in one and at byte 30 in the other. Alpha is not compared.
    for (std::size_t i = 0; i < 40 * 30; ++i)
        for (std::size_t c = 0; c < 3; ++c) ASSERT_EQ(decoded->rgba[i * 4 + c], image.rgb[i * 3 + c]);
}

TEST(DesktopGalleryWriter, ATakenNameIsNeverReplacedNotEvenByAnotherRun) {
    testsupport::TempDir dir;
    const auto source = dir.Path() / "encoded.gif";
    // The unnamed stream closes at the end of the statement, so the text is in the file before
    // CopyMedia reads it.
    std::ofstream(source) << "GIF89a first";
    DesktopGalleryWriter first(dir.Path());
    EXPECT_EQ(fs::path(*first.CopyMedia(source, "Vestiqora", "GIF_x", ".gif", true)).filename(), "GIF_x.gif");
    std::ofstream(source) << "GIF89a second";
    EXPECT_EQ(fs::path(*first.CopyMedia(source, "Vestiqora", "GIF_x", ".gif", true)).filename(),
              "GIF_x 2.gif");
    // A new writer object plays the next run: its number has to follow from the files already in
    // the album.
    DesktopGalleryWriter nextRun(dir.Path());
    std::ofstream(source) << "GIF89a third";
    EXPECT_EQ(fs::path(*nextRun.CopyMedia(source, "Vestiqora", "GIF_x", ".gif", true)).filename(),
              "GIF_x 3.gif");
    EXPECT_EQ(Contents(dir.Path() / "Vestiqora/GIF_x.gif"), "GIF89a first");
    EXPECT_EQ(Contents(dir.Path() / "Vestiqora/GIF_x 2.gif"), "GIF89a second");
    EXPECT_EQ(Contents(source), "GIF89a third");
    // Nothing temporary is left beside the pictures.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path() / "Vestiqora"), fs::directory_iterator()), 3);
}

TEST(DesktopGalleryWriter, FailuresAreLoggedAndSaveNothing) {
    testsupport::TempDir dir;
    // No folder can be created below a regular file, so the album cannot be made.
    dir.Write("blocked", "a file where the pictures folder should be");
    DesktopGalleryWriter blocked(dir.Path() / "blocked");
    DesktopGalleryWriter gallery(dir.Path());
    testsupport::PlatformLogCapture log;
    EXPECT_FALSE(blocked.SaveImage(Picture(4, 4), "Vestiqora", "Photo_1", ImageFormat::PNG, 90));
    EXPECT_TRUE(log.Contains(LogSeverity::Error, {"Gallery: cannot save Photo_1.png into"}));
    EXPECT_FALSE(gallery.CopyMedia(dir.Path() / "missing.gif", "Vestiqora", "GIF_1", ".gif", true));
    EXPECT_TRUE(log.Contains(LogSeverity::Error, {"Gallery: cannot save GIF_1.gif into"}));
    // A 4 by 4 picture needs 48 bytes of pixels, and this one has none.
    EXPECT_FALSE(
        gallery.SaveImage(platform::RgbPixels{4, 4, {}}, "Vestiqora", "Photo_2", ImageFormat::PNG, 90));
    // In turn: a name that climbs out of the album, an album that is the parent folder, an album
    // with a separator, and an empty name.
    for (const auto& [album, name] : {std::pair{"Vestiqora", "../escape"}, std::pair{"..", "Photo"},
                                      std::pair{"a/b", "Photo"}, std::pair{"Vestiqora", ""}})
        EXPECT_FALSE(gallery.SaveImage(Picture(4, 4), album, name, ImageFormat::PNG, 90))
            << album << " " << name;
    EXPECT_TRUE(log.Contains(LogSeverity::Error, {"Gallery: refused the album or file name"}));
    EXPECT_FALSE(fs::exists(dir.Path() / "escape.png"));
    EXPECT_FALSE(fs::exists(dir.Path() / "Vestiqora/Photo_2.png"));
}

TEST(DesktopGalleryWriter, ThePicturesFolderComesFromTheSettingThenTheDesktop) {
    testsupport::TempDir dir;
    dir.Write("config/user-dirs.dirs", "# comment\nXDG_PICTURES_DIR=\"$HOME/Bilder\"\n");
    ScopedEnv home("HOME", dir.Path().c_str());
    ScopedEnv config("XDG_CONFIG_HOME", (dir.Path() / "config").c_str());
    {
        ScopedEnv pictures("XDG_PICTURES_DIR", "/srv/pictures");
        // A folder passed in wins even while the environment variable is set.
        EXPECT_EQ(DesktopGalleryWriter::PicturesFolder("/tmp/gallery"), fs::path("/tmp/gallery"));
        EXPECT_EQ(DesktopGalleryWriter::PicturesFolder(""), fs::path("/srv/pictures"));
    }
    ScopedEnv pictures("XDG_PICTURES_DIR", nullptr);
    EXPECT_EQ(DesktopGalleryWriter::PicturesFolder(""), dir.Path() / "Bilder");
    // Without a user-dirs file the answer falls back to Pictures under HOME.
    ScopedEnv noConfig("XDG_CONFIG_HOME", (dir.Path() / "nothing").c_str());
    EXPECT_EQ(DesktopGalleryWriter::PicturesFolder(""), dir.Path() / "Pictures");
}

}  // namespace
