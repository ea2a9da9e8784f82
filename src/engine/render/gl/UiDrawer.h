// Draws the UI over the picture in the bound framebuffer: lays out nothing
// itself, builds the draw list from the last layout pass and draws it in one
// pass (straight-alpha blending, a scissor per batch clip). Owns the UI's
// fonts, the GPU copies of atlas textures and glyph pages, and the streamed
// vertex buffer.
#pragma once

#include <epoxy/gl.h>

#include <glm/glm.hpp>
#include <map>
#include <memory>
#include <vector>

#include "engine/render/gl/GlProgram.h"
#include "engine/render/gl/GlTextureCache.h"
#include "engine/ui/FontLibrary.h"
#include "engine/ui/UiDrawList.h"

namespace engine {
class GlyphPage;
class Host;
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
    void Draw(Host& host, int width, int height);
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

    void Stream(const std::vector<UiQuad>& quads);
    GLuint TextureOf(const UiBatch& batch);
    GLuint PageTextureOf(const std::shared_ptr<GlyphPage>& page);
    static void Scissor(const UiRect& clip);

    FontLibrary fonts;
    UiDrawList list;
    GlProgram program;
    GlTextureCache textures;
    std::map<const GlyphPage*, PageTexture> pages;
    GLuint vertexArray = 0;
    GLuint buffers[2] = {};  // vertices, indices
    std::size_t indexedQuads = 0;
    std::vector<Vertex> vertices;
};

}  // namespace engine::gl
