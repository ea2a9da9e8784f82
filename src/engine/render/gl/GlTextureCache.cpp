/*
 * Hands out GL texture names for CPU textures, uploading on demand. Get finds or makes the entry
 * for a texture and calls Upload only when the content version or the wrap mode differs from what
 * was last sent. Entries hold weak references, so the cache keeps no texture alive, and Purge has
 * to be called to free the GL side of those that are gone.
 */
#include "engine/render/gl/GlTextureCache.h"

#include <algorithm>
#include <vector>

#include "engine/render/Texture.h"

namespace engine::gl {

GlTextureCache::GlTextureCache() : white(MakeSolid({255, 255, 255, 255})), clear(MakeSolid({0, 0, 0, 0})) {}

GlTextureCache::~GlTextureCache() {
    for (auto& [key, entry] : entries) glDeleteTextures(1, &entry.name);
    glDeleteTextures(1, &white);
    glDeleteTextures(1, &clear);
}

GLuint GlTextureCache::MakeSolid(const std::uint8_t (&rgba)[4]) {
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    // With a single level and no mipmaps, the default minifying filter would leave the texture
    // incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    return name;
}

// Binds the texture only when it uploads, so callers must bind the returned name themselves. A
// texture without pixels gets the fallback too.
GLuint GlTextureCache::Get(const std::shared_ptr<Texture>& texture, GLuint fallback) {
    if (!texture || texture->Width() <= 0 || texture->Height() <= 0) return fallback;
    auto& entry = entries[texture.get()];
    // Another texture may live at the address of a freed one.
    if (entry.source.lock() != texture) {
        entry.source = texture;
        entry.version = 0;
    }
    // An entry taken over from a freed texture keeps its GL name; the upload replaces the
    // contents.
    if (!entry.name) glGenTextures(1, &entry.name);
    if (entry.version != texture->Version() || entry.repeat != texture->repeat) {
        Upload(entry.name, *texture);
        entry.version = texture->Version();
        entry.repeat = texture->repeat;
    }
    return entry.name;
}

// Rows are stored top to bottom; uploading them bottom first puts v = 0 at
// the bottom of the image, as texture coordinates measure it.
void GlTextureCache::Upload(GLuint name, const Texture& texture) {
    const auto w = static_cast<std::size_t>(texture.Width());
    const auto h = static_cast<std::size_t>(texture.Height());
    const auto& pixels = texture.Pixels();
    std::vector<std::uint8_t> flipped(w * h * 4, 0);
    // Stops at the first row the pixel data does not fill, leaving the rest transparent black. For
    // a 2x2 image, bytes 0 to 7 go to 8 to 15; with only 12 bytes given, the second row is
    // skipped.
    for (std::size_t y = 0; y < h && (y + 1) * w * 4 <= pixels.size(); ++y)
        std::copy_n(pixels.begin() + static_cast<std::ptrdiff_t>(y * w * 4), w * 4,
                    flipped.begin() + static_cast<std::ptrdiff_t>((h - 1 - y) * w * 4));
    glBindTexture(GL_TEXTURE_2D, name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture.Width(), texture.Height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 flipped.data());
    // Has to follow the upload of level 0, from which the smaller levels are made.
    glGenerateMipmap(GL_TEXTURE_2D);
    const GLint wrap = texture.repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
}

void GlTextureCache::Purge() {
    for (auto it = entries.begin(); it != entries.end();) {
        if (it->second.source.expired()) {
            glDeleteTextures(1, &it->second.name);
            // erase returns the next entry, as the erased iterator can no longer be advanced.
            it = entries.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine::gl
