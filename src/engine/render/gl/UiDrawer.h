// Draws the UI over the picture in the bound framebuffer: lays out nothing
// itself, builds the draw list from the last layout pass and draws it in one
// pass (straight-alpha blending, a scissor per batch clip). Kept as a layer
// (a single-sampled texture of the screen's size with premultiplied colour)
// it is drawn again only when its list changed, and each frame only the
// tiles the UI touches are blended over the picture. Owns the UI's fonts,
// the GPU copies of atlas textures and glyph pages, the layer and the
// streamed vertex buffer.
#pragma once

#include <epoxy/gl.h>

#include <cstdint>
#include <glm/glm.hpp>
#include <map>
#include <memory>
#include <vector>

#include "engine/render/gl/GlProgram.h"
#include "engine/render/gl/GlTextureCache.h"
#include "engine/render/gl/PixelRect.h"
#include "engine/ui/FontLibrary.h"
#include "engine/ui/UiDrawList.h"

namespace engine {
class GlyphPage;
class SceneHost;
class ResourceStore;
}  // namespace engine

namespace engine::gl {

class UiDrawer {
public:
    explicit UiDrawer(ResourceStore& resources);
    ~UiDrawer();
    UiDrawer(const UiDrawer&) = delete;
    UiDrawer& operator=(const UiDrawer&) = delete;

    // The host's UI as last laid out, into the bound framebuffer of that
    // size; the GL state it changes is restored afterwards.
    void Draw(SceneHost& host, int width, int height);
    // Brings the layer up to the host's UI as last laid out, at that size;
    // returns its version, which changes only when the layer was redrawn.
    std::uint64_t UpdateLayer(SceneHost& host, int width, int height);
    // Blends the layer over area of the bound framebuffer of the layer's size.
    void DrawLayer(const PixelRect& area);
    // Once a frame: frees the copies of textures and glyph pages nobody holds,
    // and the glyph atlases unused for a while.
    void Purge();

private:
    struct Vertex {
        glm::vec2 position;
        glm::vec2 uv;
        glm::vec4 color;
    };
    struct PageTexture {
        std::weak_ptr<GlyphPage> source;
        GLuint name = 0;
    };

    // The current list into the bound framebuffer.
    void DrawList(int width, int height);
    void Stream(const std::vector<UiQuad>& quads);
    void AllocateLayer(int width, int height);
    // The tiles any quad touches, as rects, one run of tiles a row each.
    void FindCoveredTiles();
    GLuint TextureOf(const UiBatch& batch);
    GLuint PageTextureOf(const std::shared_ptr<GlyphPage>& page);
    static void Scissor(const UiRect& clip);

    FontLibrary fonts;
    UiDrawList list;
    UiDrawList layerList;  // what the layer shows
    GlProgram program;
    GlProgram compositor;
    GLuint layerTexture = 0;
    GLuint layerFramebuffer = 0;
    glm::ivec2 layerSize{0};
    std::uint64_t layerVersion = 0;
    std::vector<UiQuad> coveredTiles;
    GlTextureCache textures;
    std::map<const GlyphPage*, PageTexture> pages;
    GLuint vertexArray = 0;
    GLuint buffers[2] = {};  // vertices, indices
    std::size_t indexedQuads = 0;
    std::vector<Vertex> vertices;
};

}  // namespace engine::gl
