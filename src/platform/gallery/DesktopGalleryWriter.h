// The desktop's gallery: an album is a folder under the user's pictures
// folder. Every file is written to a temporary name, synced and then renamed
// to a free name, so a crash never leaves half a picture under a real name
// and no earlier picture (of this run or another) is ever replaced.
#pragma once

#include <filesystem>
#include <string_view>

#include "platform/gallery/GalleryWriter.h"

namespace platform {

class DesktopGalleryWriter final : public GalleryWriter {
public:
    // Albums go under picturesFolder (made when first needed).
    explicit DesktopGalleryWriter(std::filesystem::path picturesFolder);

    // The pictures folder: the setting when not empty, else
    // $XDG_PICTURES_DIR, else XDG_PICTURES_DIR of the user-dirs.dirs file,
    // else ~/Pictures.
    static std::filesystem::path PicturesFolder(std::string_view setting);

    std::optional<std::string> SaveImage(const RgbPixels& image, std::string_view album,
                                         std::string_view fileName, ImageFormat format, int quality) override;
    std::optional<std::string> SaveFile(std::span<const std::byte> bytes, std::string_view album,
                                        std::string_view fileName, std::string_view extension) override;
    std::optional<std::string> CopyMedia(const std::filesystem::path& existing, std::string_view album,
                                         std::string_view fileName, std::string_view extension,
                                         bool isImage) override;

    const std::filesystem::path& Folder() const { return picturesFolder; }

private:
    std::filesystem::path picturesFolder;
};

}  // namespace platform
