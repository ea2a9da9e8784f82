/*
 * Saves a packed atlas as a PNG picture and a JSON description under one base name. Write encodes
 * and stores the picture first and goes on to the description only if that worked, so a failed
 * picture never gets a new description beside it. Errors travel up as text, and an empty string
 * means success.
 */
#include "studio/AtlasFile.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/image/PngCodec.h"

namespace vestiqora::studio {
namespace {

// The stream is closed before it is tested, because buffered bytes may fail only when flushed. A
// failed open also leaves the stream bad, so one test covers every step.
std::string WriteBytes(const std::filesystem::path& file, const char* data, std::size_t size) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(data, static_cast<std::streamsize>(size));
    out.close();
    return out ? std::string() : "cannot write " + file.string();
}

}  // namespace

std::string AtlasFile::Json(const AtlasLayout& layout, std::string_view textureName) {
    nlohmann::ordered_json sprites = nlohmann::ordered_json::object();
    // Cells are square, so the size stands for both width and height. Names must be unique: a
    // repeated one would overwrite the earlier rectangle.
    for (const AtlasCell& cell : layout.cells) sprites[cell.name] = {cell.x, cell.y, cell.size, cell.size};
    const nlohmann::ordered_json atlas{{"texture", textureName}, {"sprites", sprites}};
    return atlas.dump(1) + "\n";
}

std::string AtlasFile::WritePng(const std::filesystem::path& file, const platform::ImageData& image) {
    std::string problem;
    const auto png = platform::EncodePng(image, problem);
    if (!png) return "cannot encode " + file.filename().string() + ": " + problem;
    return WriteBytes(file, reinterpret_cast<const char*>(png->data()), png->size());
}

std::string AtlasFile::Write(const std::filesystem::path& folder, std::string_view atlasName,
                             const AtlasLayout& layout, const platform::ImageData& image) {
    const std::string name(atlasName);
    if (auto failure = WritePng(folder / (name + ".png"), image); !failure.empty()) return failure;
    const std::string json = Json(layout, "UI/" + name);
    return WriteBytes(folder / (name + ".json"), json.data(), json.size());
}

}  // namespace vestiqora::studio
