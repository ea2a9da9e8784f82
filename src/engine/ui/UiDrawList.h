// The UI of a host's canvases as textured quads in drawing order (canvases
// by sorting order, then hierarchy order inside each), grouped into batches
// of consecutive quads with one texture and one clip rect. Built on the
// CPU from the rects of the last layout pass; the renderer draws it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "engine/ui/UiRect.h"

namespace engine {

class FontLibrary;
class GameObject;
class GlyphPage;
class SceneHost;
class Image;
class ResourceStore;
class Text;
class Texture;

struct UiQuad {
    UiRect rect;            // screen pixels
    glm::vec2 uvMin{0.0f};  // texture coordinates at rect.min
    glm::vec2 uvMax{1.0f};  // and at rect.max
    glm::vec4 color{1.0f};
    bool operator==(const UiQuad&) const = default;
};

struct UiBatch {
    // At most one is set: an atlas image, or a glyph page (coverage that
    // tints the quads' colour); neither draws solid colour.
    std::shared_ptr<Texture> image;
    std::shared_ptr<GlyphPage> glyphs;
    std::uint64_t imageVersion = 0;  // the image's pixels when the list was built
    UiRect clip;                     // screen pixels; nothing outside is drawn
    std::size_t first = 0;
    std::size_t count = 0;
    bool operator==(const UiBatch&) const = default;
};

class UiDrawList {
public:
    // Replaces the list with the host's UI as last laid out; glyphs that
    // the texts need are rasterised into the library's atlases.
    void Build(SceneHost& host, FontLibrary& fonts);

    const std::vector<UiQuad>& Quads() const { return quads; }
    const std::vector<UiBatch>& Batches() const { return batches; }
    // Equal lists draw the same pixels: glyphs once in a page never move.
    bool operator==(const UiDrawList& other) const {
        return quads == other.quads && batches == other.batches;
    }

private:
    void AddTree(const GameObject& object, const UiRect& parentRect, UiRect clip, float scale);
    void AddImage(const Image& image, const UiRect& rect, const UiRect& clip, float scale);
    void AddSliced(const UiQuad& whole, glm::vec4 borders, glm::vec4 uvBorders,
                   const std::shared_ptr<Texture>& texture, const UiRect& clip);
    void AddText(const Text& text, const UiRect& rect, const UiRect& clip, float scale);
    // Drops quads that are empty or wholly outside the clip.
    void Add(const UiQuad& quad, const std::shared_ptr<Texture>& image,
             const std::shared_ptr<GlyphPage>& glyphs, const UiRect& clip);

    ResourceStore* resources = nullptr;
    FontLibrary* fonts = nullptr;
    std::vector<UiQuad> quads;
    std::vector<UiBatch> batches;
};

}  // namespace engine
