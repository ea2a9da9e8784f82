// The toon shader's texture layers flattened into one RGBA texture, so that
// a viewer with a single base-colour texture shows what the renderer draws:
// _Diffuse (with its slot's offset and scale), then the tattoo, make-up
// (times _makeupColor) and cheek (times _CheekColor) layers over it by
// their alpha, each with its own offset and scale. _Color is not baked in.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace engine {

class Material;

class ToonTextureBaker {
public:
    struct Image {
        int width = 0;
        int height = 0;
        std::vector<std::uint8_t> rgba;  // rows top to bottom, as glTF and Texture keep them
    };

    // True when the material has a texture layer at all.
    static bool HasTextures(const Material& material);
    // True when _Diffuse alone, at offset 0 and scale 1, is the whole
    // result: its pixels can be used as they are.
    static bool IsPlainDiffuse(const Material& material);
    // The flattened texture, the size of _Diffuse (else of the first layer);
    // nullopt when the material has no texture layer.
    static std::optional<Image> Bake(const Material& material);
};

}  // namespace engine
