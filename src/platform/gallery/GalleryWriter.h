// The device gallery: pictures saved into a named album, files the app made
// (cards, 3D models) written there, and media files made elsewhere copied in. A name already taken in the
// album is never replaced; the new file gets " 2", " 3", ... before its extension.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/image/RgbPixels.h"

namespace platform {

enum class ImageFormat { PNG };

class GalleryWriter {
public:
    virtual ~GalleryWriter() = default;

    // The saved file's path, or nullopt after logging why nothing was saved.
    // Album and file names are plain names (no folders); quality is the
    // format's own (PNG ignores it).
    virtual std::optional<std::string> SaveImage(const RgbPixels& image, std::string_view album,
                                                 std::string_view fileName, ImageFormat format,
                                                 int quality) = 0;
    // Writes bytes made by the app (an outfit card, a 3D model) into the
    // album as fileName + extension; the file's path, or nullopt after logging.
    virtual std::optional<std::string> SaveFile(std::span<const std::byte> bytes, std::string_view album,
                                                std::string_view fileName, std::string_view extension) = 0;
    // Copies an existing file into the album as fileName + extension
    // (extension with its dot, ".gif"); the copy's path, or nullopt after
    // logging. The source is left as it was.
    virtual std::optional<std::string> CopyMedia(const std::filesystem::path& existing,
                                                 std::string_view album, std::string_view fileName,
                                                 std::string_view extension, bool isImage) = 0;
};

}  // namespace platform
