/*
 * Draws the camera, widens its RGB pixels to RGBA and encodes the PNG in memory before touching
 * the disk, so a failed encoding leaves an existing file as it was.
 */
#include "engine/render/Snapshot.h"

#include <filesystem>
#include <fstream>

#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "platform/image/PngCodec.h"

namespace engine {

std::string Snapshot::Write(Camera& camera, const std::filesystem::path& file) {
    if (!Renderer::Of(camera.GetHost())) return "there is no renderer (run with --headless)";
    camera.Render();
    const RgbImage picture = camera.ReadPixels();
    platform::ImageData image{picture.width, picture.height, {}};
    image.rgba.reserve(picture.rgb.size() / 3 * 4);
    // Two pixels are 6 bytes: i takes 0 and 3, and 8 bytes come out, each pixel with alpha 255
    // (opaque).
    for (std::size_t i = 0; i + 2 < picture.rgb.size(); i += 3)
        image.rgba.insert(image.rgba.end(), {picture.rgb[i], picture.rgb[i + 1], picture.rgb[i + 2], 255});
    std::string problem;
    const auto png = platform::EncodePng(image, problem);
    if (!png) return "cannot encode " + file.string() + ": " + problem;
    std::error_code folderError;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), folderError);
    if (folderError) return "cannot create the folder of " + file.string() + ": " + folderError.message();
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(png->data()), static_cast<std::streamsize>(png->size()));
    // Closing flushes buffered bytes, so the check below also catches a late failure, such as a
    // full disk, besides a failed open.
    out.close();
    if (!out) return "cannot write " + file.string();
    return {};
}

}  // namespace engine
