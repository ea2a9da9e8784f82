/*
 * Converts each glTF material into an engine Material, and the images it uses into RGBA8 textures.
 * ReadAll walks the file's materials, and Read sets the base colour, base texture and alpha cutoff
 * before it hands the extras to ApplyExtra. Base textures go through TextureOf, which keeps each
 * result in a map so that materials naming the same glTF texture share one Texture; textures named
 * in extras come from the ResourceStore instead. Bad extras and images without pixels cost a
 * warning and leave that property unset, so one faulty entry does not stop the load.
 */
#include "engine/resources/GltfMaterialReader.h"

#include <tiny_gltf.h>

#include <nlohmann/json.hpp>
#include <optional>

#include "codec/Json.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"
#include "engine/runtime/Logger.h"
#include "engine/runtime/ResourceStore.h"

namespace engine {

namespace {

// [r, g, b] or [r, g, b, a] of numbers within a float's range.
std::optional<glm::vec4> ColourOf(const nlohmann::json& value) {
    // Three numbers leave alpha at the 1 set below, so [1, 0, 0] gives opaque red. Other lengths,
    // or one element that is not a number, reject the whole array.
    if (!value.is_array() || (value.size() != 3 && value.size() != 4)) return std::nullopt;
    glm::vec4 colour(1.0f);
    for (std::size_t c = 0; c < value.size(); ++c) {
        const auto part = vestiqora::codec::NumberAs<float>(value[c]);
        if (!part) return std::nullopt;
        colour[static_cast<glm::length_t>(c)] = *part;
    }
    return colour;
}

// Decoded pixels of any channel count and 8 or 16 bits as RGBA8.
std::vector<std::uint8_t> ToRgba8(const tinygltf::Image& image) {
    const auto pixels = static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height);
    const auto channels = static_cast<std::size_t>(image.component);
    const std::size_t bytes = image.bits == 16 ? 2 : 1;
    // Filling with 255 makes alpha opaque for images that have no alpha channel, as the loop skips
    // what the source lacks.
    std::vector<std::uint8_t> rgba(pixels * 4, 255);
    // This check bounds every read in the loop below. The empty result is how Decode learns that
    // there are no usable pixels.
    if (channels < 1 || channels > 4 || image.image.size() < pixels * channels * bytes) return {};
    for (std::size_t p = 0; p < pixels; ++p)
        for (std::size_t c = 0; c < 4; ++c) {
            // Grey (and grey with alpha) images repeat their one colour channel.
            const std::size_t from = channels >= 3 ? c : (c < 3 ? 0 : 1);
            // Reached only for alpha: channel 3 of an RGB image, or channel 1 of a plain grey one.
            if (from >= channels) continue;
            // The high byte of a 16-bit little-endian sample.
            rgba[p * 4 + c] = image.image[(p * channels + from) * bytes + bytes - 1];
        }
    return rgba;
}

}  // namespace

GltfMaterialReader::GltfMaterialReader(const tinygltf::Model& gltf, ResourceStore& store, std::string where)
    : model(gltf), resources(store), context(std::move(where)) {}

std::vector<std::shared_ptr<Material>> GltfMaterialReader::ReadAll() {
    std::vector<std::shared_ptr<Material>> materials;
    for (std::size_t i = 0; i < model.materials.size(); ++i) materials.push_back(Read(i));
    return materials;
}

std::shared_ptr<Material> GltfMaterialReader::Read(std::size_t index) {
    const auto& source = model.materials[index];
    auto material = std::make_shared<Material>(source.name, kShader);
    const auto& pbr = source.pbrMetallicRoughness;
    glm::vec4 colour(1.0f);
    // A factor with fewer than four entries leaves the remaining channels at 1.
    for (std::size_t c = 0; c < 4 && c < pbr.baseColorFactor.size(); ++c)
        colour[static_cast<glm::length_t>(c)] = static_cast<float>(pbr.baseColorFactor[c]);
    material->SetColor("_Color", colour);
    // A material without a base texture, or with one that fails to decode, gets no "_Diffuse" at
    // all.
    if (auto texture = TextureOf(pbr.baseColorTexture.index))
        material->SetTexture("_Diffuse", std::move(texture));
    // The cutoff is set for MASK alone; alphaCutoff has a value in the other modes too, where it
    // must not clip anything.
    if (source.alphaMode == "MASK") material->SetFloat("_Cutoff", static_cast<float>(source.alphaCutoff));

    // Extras that do not parse to an object are passed over without a message. They are applied
    // last, so an extra keyed "_Color" is set after the base colour factor.
    std::string error;
    const auto extras = vestiqora::codec::ParseJson(source.extras_json_string, error);
    if (extras && extras->is_object())
        for (const auto& [key, value] : extras->items()) ApplyExtra(*material, key, value);
    return material;
}

void GltfMaterialReader::ApplyExtra(Material& material, const std::string& key, const nlohmann::json& value) {
    const std::string where = context + ": material \"" + material.Name() + "\": " + key;
    // The JSON type alone picks the kind of property: three or four numbers are a colour, a single
    // number a float, a string a texture name. An array of two numbers fits none of these and ends
    // in the warning.
    if (const auto colour = ColourOf(value)) {
        material.SetColor(key, *colour);
    } else if (const auto number = vestiqora::codec::NumberAs<float>(value)) {
        material.SetFloat(key, *number);
    } else if (value.is_string()) {
        const auto name = value.get<std::string>();
        if (auto texture = resources.Load<Texture>(name))
            material.SetTexture(key, std::move(texture));
        else
            Logger::LogWarning(where + ": no texture \"" + name + "\"");
    } else {
        Logger::LogWarning(where + ": neither a colour, a number nor a texture name");
    }
}

std::shared_ptr<Texture> GltfMaterialReader::TextureOf(int textureIndex) {
    // glTF uses -1 for no texture, so an index out of range gives nullptr without a warning.
    if (textureIndex < 0 || static_cast<std::size_t>(textureIndex) >= model.textures.size()) return nullptr;
    if (auto it = textures.find(textureIndex); it != textures.end()) return it->second;
    const auto& texture = model.textures[static_cast<std::size_t>(textureIndex)];
    auto decoded = Decode(texture.source, texture.sampler);
    // A null result is stored as well, so a texture that cannot be decoded is tried and warned
    // about once, however many materials use it.
    textures.emplace(textureIndex, decoded);
    return decoded;
}

std::shared_ptr<Texture> GltfMaterialReader::Decode(int imageIndex, int samplerIndex) {
    if (imageIndex < 0 || static_cast<std::size_t>(imageIndex) >= model.images.size()) return nullptr;
    const auto& image = model.images[static_cast<std::size_t>(imageIndex)];
    auto rgba = ToRgba8(image);
    const std::string name = image.name.empty() ? "image " + std::to_string(imageIndex) : image.name;
    if (rgba.empty()) {
        Logger::LogWarning(context + ": image \"" + name + "\" holds no decoded pixels");
        return nullptr;
    }
    auto texture = std::make_shared<Texture>(name, image.width, image.height, std::move(rgba));
    // Only wrapS is looked at, and it decides for both directions; mirrored repeat counts as
    // repeat. A texture without a valid sampler keeps the default of Texture.
    if (samplerIndex >= 0 && static_cast<std::size_t>(samplerIndex) < model.samplers.size())
        texture->repeat = model.samplers[static_cast<std::size_t>(samplerIndex)].wrapS !=
                          TINYGLTF_TEXTURE_WRAP_CLAMP_TO_EDGE;
    return texture;
}

}  // namespace engine
