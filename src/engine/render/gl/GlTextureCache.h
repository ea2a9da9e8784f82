// GPU copies of textures, keyed by the CPU texture and re-uploaded when its
// version changes, plus the 1x1 stand-ins drawn where a material has none.
#pragma once

#include <epoxy/gl.h>

#include <cstdint>
#include <map>
#include <memory>

namespace engine {
class Texture;
}

namespace engine::gl {

class GlTextureCache {
public:
    GlTextureCache();
    ~GlTextureCache();
    GlTextureCache(const GlTextureCache&) = delete;
    GlTextureCache& operator=(const GlTextureCache&) = delete;

    // fallback when texture is null (White() or Clear()).
    GLuint Get(const std::shared_ptr<Texture>& texture, GLuint fallback);
    GLuint White() const { return white; }
    GLuint Clear() const { return clear; }
    // Frees the copies of textures nobody holds any more.
    void Purge();

private:
    struct Entry {
        std::weak_ptr<Texture> source;
        std::uint64_t version = 0;
        bool repeat = true;
        GLuint name = 0;
    };

    static GLuint MakeSolid(const std::uint8_t (&rgba)[4]);
    static void Upload(GLuint name, const Texture& texture);

    std::map<const Texture*, Entry> entries;
    GLuint white = 0;
    GLuint clear = 0;
};

}  // namespace engine::gl
