/*
 * Turns the UI's draw list into textured, scissored quads, either straight into the bound
 * framebuffer or by way of a cached layer. Draw builds the list and hands it to DrawList;
 * UpdateLayer builds it too, but redraws the layer only when the list or size differs from what
 * the layer shows, then notes which tiles hold UI. DrawLayer blends just those tiles, so it relies
 * on an earlier UpdateLayer. Both drawing paths send their quads through Stream, sharing one
 * vertex array, and bracket their state changes with SavedState.
 */
#include "engine/render/gl/UiDrawer.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "engine/ui/GlyphPage.h"

namespace engine::gl {
namespace {

// Positions are pixels with y up, counted from the lower left corner, and map to clip space
// without a flip: on a screen 800 wide, x = 200 gives 200 / 800 * 2 - 1 = -0.5.
const char* const kVertex = R"(#version 330 core
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreenSize;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPosition / uScreenSize * 2.0 - 1.0, 0.0, 1.0);
}
)";

// A glyph page holds coverage only: it scales the colour's alpha.
const char* const kFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
uniform int uCoverage;
out vec4 fragColor;
void main() {
    vec4 texel = texture(uTexture, vUv);
    fragColor = uCoverage != 0 ? vec4(vColor.rgb, vColor.a * texel.r) : vColor * texel;
}
)";

// The layer holds premultiplied colour (what the UI's blending leaves over
// transparent black), so it goes over the picture with ONE, 1 - alpha.
const char* const kComposite = R"(#version 330 core
uniform sampler2D uTexture;
out vec4 fragColor;
void main() { fragColor = texelFetch(uTexture, ivec2(gl_FragCoord.xy), 0); }
)";

// Small enough that a button's tiles hug it, large enough that marking them is cheap.
constexpr int kTile = 32;

// What the UI pass changes, put back as it was, so the scene's drawing
// never depends on whether UI was drawn before it.
class SavedState {
public:
    // Has to be constructed before the first state change of a pass; the destructor then restores
    // on leaving the scope. Vertex array and program are unbound rather than restored, so later
    // drawing binds its own.
    SavedState() {
        for (std::size_t i = 0; i < kSwitches.size(); ++i) enabled[i] = glIsEnabled(kSwitches[i]);
        glGetBooleanv(GL_DEPTH_WRITEMASK, &depthMask);
        glGetIntegerv(GL_BLEND_SRC_RGB, &blend[0]);
        glGetIntegerv(GL_BLEND_DST_RGB, &blend[1]);
        glGetIntegerv(GL_BLEND_SRC_ALPHA, &blend[2]);
        glGetIntegerv(GL_BLEND_DST_ALPHA, &blend[3]);
        glGetIntegerv(GL_SCISSOR_BOX, scissor);
    }
    ~SavedState() {
        for (std::size_t i = 0; i < kSwitches.size(); ++i) (enabled[i] ? glEnable : glDisable)(kSwitches[i]);
        glDepthMask(depthMask);
        glBlendFuncSeparate(static_cast<GLenum>(blend[0]), static_cast<GLenum>(blend[1]),
                            static_cast<GLenum>(blend[2]), static_cast<GLenum>(blend[3]));
        glScissor(scissor[0], scissor[1], scissor[2], scissor[3]);
        glBindVertexArray(0);
        glUseProgram(0);
    }
    SavedState(const SavedState&) = delete;
    SavedState& operator=(const SavedState&) = delete;

private:
    static constexpr std::array<GLenum, 4> kSwitches{GL_BLEND, GL_DEPTH_TEST, GL_CULL_FACE, GL_SCISSOR_TEST};
    std::array<GLboolean, kSwitches.size()> enabled{};
    GLboolean depthMask = GL_TRUE;
    GLint blend[4] = {};
    GLint scissor[4] = {};
};

template <class T>
const void* ByteOffset(std::size_t count) {
    // GL takes an offset into the bound buffer in the guise of a pointer, in bytes: four floats
    // give 16.
    return reinterpret_cast<const void*>(count * sizeof(T));
}

}  // namespace

UiDrawer::UiDrawer(ResourceStore& resources)
    : fonts(resources), program(kVertex, kFragment), compositor(kVertex, kComposite) {
    // A Vertex is eight floats, so the attributes start at bytes 0, 8 and 16 of a 32-byte stride.
    // The vertex array remembers this layout together with buffers[0], which is why Stream can
    // refill that buffer without describing it again.
    glGenVertexArrays(1, &vertexArray);
    glGenBuffers(2, buffers);
    glBindVertexArray(vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), ByteOffset<float>(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), ByteOffset<float>(2));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex), ByteOffset<float>(4));
    glBindVertexArray(0);
}

UiDrawer::~UiDrawer() {
    glDeleteFramebuffers(1, &layerFramebuffer);
    glDeleteTextures(1, &layerTexture);
    for (auto& [key, page] : pages) glDeleteTextures(1, &page.name);
    glDeleteBuffers(2, buffers);
    glDeleteVertexArrays(1, &vertexArray);
}

void UiDrawer::Draw(SceneHost& host, int width, int height) {
    list.Build(host, fonts);
    DrawList(width, height);
}

std::uint64_t UiDrawer::UpdateLayer(SceneHost& host, int width, int height) {
    list.Build(host, fonts);
    // Version 0 means the layer was never drawn, so an empty first list is not mistaken for one
    // already shown. The cheap tests come before the comparison of the lists.
    if (layerVersion != 0 && layerSize == glm::ivec2(width, height) && list == layerList) return layerVersion;
    if (layerSize != glm::ivec2(width, height)) AllocateLayer(width, height);
    GLint bound = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &bound);
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    glBindFramebuffer(GL_FRAMEBUFFER, layerFramebuffer);
    glViewport(0, 0, width, height);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    DrawList(width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(bound));
    glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
    // The list just drawn becomes the one to compare with next time. FindCoveredTiles reads
    // layerList, so it has to come after the swap.
    std::swap(list, layerList);
    FindCoveredTiles();
    return ++layerVersion;
}

void UiDrawer::AllocateLayer(int width, int height) {
    if (!layerTexture) glGenTextures(1, &layerTexture);
    glBindTexture(GL_TEXTURE_2D, layerTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // The default minifying filter expects mipmaps, and with a single level the texture would be
    // incomplete. Nearest is enough because texels are fetched one to one.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    if (!layerFramebuffer) glGenFramebuffers(1, &layerFramebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, layerFramebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, layerTexture, 0);
    layerSize = {width, height};
}

void UiDrawer::FindCoveredTiles() {
    // Rounds up so that a partial tile at the edge counts: a width of 1080 gives (1080 + 31) / 32
    // = 34 tiles.
    const glm::ivec2 tiles = (layerSize + (kTile - 1)) / kTile;
    std::vector<bool> covered(static_cast<std::size_t>(tiles.x * tiles.y), false);
    for (const auto& batch : layerList.Batches())
        for (std::size_t q = batch.first; q < batch.first + batch.count; ++q) {
            const UiRect seen = layerList.Quads()[q].rect.Intersect(batch.clip);
            const glm::ivec2 from =
                glm::clamp(glm::ivec2(glm::floor(seen.min)) / kTile, glm::ivec2(0), tiles - 1);
            // The maximum is exclusive, hence the - 1: a quad ending at x = 64 has its last pixel
            // at 63 and stops in tile 1. The clamp keeps the indexes inside the grid for quads
            // that reach past the screen.
            const glm::ivec2 to =
                glm::clamp(glm::ivec2(glm::ceil(seen.max) - 1.0f) / kTile, glm::ivec2(0), tiles - 1);
            for (int y = from.y; y <= to.y; ++y)
                for (int x = from.x; x <= to.x; ++x)
                    covered[static_cast<std::size_t>(y * tiles.x + x)] = true;
        }
    coveredTiles.clear();
    const auto at = [&](int x, int y) { return covered[static_cast<std::size_t>(y * tiles.x + x)]; };
    for (int y = 0; y < tiles.y; ++y)
        for (int x = 0; x < tiles.x;) {
            if (!at(x, y)) {
                ++x;
                continue;
            }
            // Neighbouring covered tiles merge into one quad: tiles 2 to 4 become x from 64 to
            // 160. Runs do not overlap, which matters because a pixel blended twice would show the
            // UI too strongly. Their uv and colour stay at the defaults, as kComposite ignores
            // both.
            const int start = x;
            while (x < tiles.x && at(x, y)) ++x;
            UiQuad run;
            run.rect = {glm::vec2(start * kTile, y * kTile),
                        glm::min(glm::vec2(x * kTile, (y + 1) * kTile), glm::vec2(layerSize))};
            coveredTiles.push_back(run);
        }
}

// The composite shader fetches the texel at the fragment's own window position, so the viewport
// has to start at 0, 0 and match the layer's size. The area only narrows the scissor and does not
// move the picture.
void UiDrawer::DrawLayer(const PixelRect& area) {
    if (coveredTiles.empty() || area.Empty() || !compositor.Valid()) return;
    SavedState saved;
    Stream(coveredTiles);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_SCISSOR_TEST);
    glScissor(area.x, area.y, area.width, area.height);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    compositor.Use();
    compositor.Set("uScreenSize", glm::vec2(layerSize));
    compositor.Set("uTexture", 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, layerTexture);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(coveredTiles.size() * 6), GL_UNSIGNED_INT, nullptr);
}

void UiDrawer::DrawList(int width, int height) {
    if (list.Batches().empty() || !program.Valid()) return;
    SavedState saved;
    Stream(list.Quads());
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that coverage adds up in the layer: 0.5 over 0.5 leaves 0.5 +
    // 0.5 * 0.5 = 0.75. With the colour's factors it would come to 0.5, and the composite would
    // let too much of the picture through.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_SCISSOR_TEST);
    program.Use();
    program.Set("uScreenSize", glm::vec2(static_cast<float>(width), static_cast<float>(height)));
    program.Set("uTexture", 0);
    glActiveTexture(GL_TEXTURE0);
    for (const auto& batch : list.Batches()) {
        // TextureOf may bind and upload a glyph page itself; being an argument, it runs before
        // this bind, on unit 0 chosen above. Batches keep their list order because blending
        // depends on it.
        glBindTexture(GL_TEXTURE_2D, TextureOf(batch));
        program.Set("uCoverage", batch.glyphs ? 1 : 0);
        Scissor(batch.clip);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(batch.count * 6), GL_UNSIGNED_INT,
                       ByteOffset<std::uint32_t>(batch.first * 6));
    }
}

// The vertex buffer is refilled every frame; the index buffer only grows.
void UiDrawer::Stream(const std::vector<UiQuad>& quads) {
    vertices.clear();
    for (const auto& q : quads) {
        vertices.push_back({q.rect.min, q.uvMin, q.color});
        vertices.push_back({{q.rect.max.x, q.rect.min.y}, {q.uvMax.x, q.uvMin.y}, q.color});
        vertices.push_back({q.rect.max, q.uvMax, q.color});
        vertices.push_back({{q.rect.min.x, q.rect.max.y}, {q.uvMin.x, q.uvMax.y}, q.color});
    }
    glBindVertexArray(vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)), vertices.data(),
                 GL_STREAM_DRAW);
    // The vertex array stores the index buffer binding, so it has to be bound first, and the bind
    // comes before the early return.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[1]);
    if (quads.size() <= indexedQuads) return;
    // At least doubling keeps refills rare: with 100 quads indexed, 120 give 200 and 500 give 500.
    // The pattern depends on nothing but the quad's number, so old contents stay usable; quad 1 is
    // always 4, 5, 6, 6, 7, 4.
    indexedQuads = std::max(quads.size(), indexedQuads * 2);
    std::vector<std::uint32_t> indices;
    indices.reserve(indexedQuads * 6);
    for (std::uint32_t q = 0; q < indexedQuads; ++q)
        for (std::uint32_t corner : {0u, 1u, 2u, 2u, 3u, 0u}) indices.push_back(q * 4 + corner);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
                 indices.data(), GL_STATIC_DRAW);
}

GLuint UiDrawer::TextureOf(const UiBatch& batch) {
    if (batch.glyphs) return PageTextureOf(batch.glyphs);
    return textures.Get(batch.image, textures.White());
}

// A new texture takes the whole page; after that only the rows glyphs
// were written to since.
GLuint UiDrawer::PageTextureOf(const std::shared_ptr<GlyphPage>& page) {
    auto& entry = pages[page.get()];
    // The map is keyed by address, which a new page may reuse after an old one is gone. The old
    // weak pointer then locks to null, so the page counts as fresh and is uploaded whole into the
    // existing texture name.
    const bool fresh = entry.source.lock() != page;
    if (!entry.name) glGenTextures(1, &entry.name);
    glBindTexture(GL_TEXTURE_2D, entry.name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    constexpr int kSize = GlyphPage::kSize;
    if (fresh) {
        entry.source = page;
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, kSize, kSize, 0, GL_RED, GL_UNSIGNED_BYTE,
                     page->Pixels().data());
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    } else if (page->Dirty()) {
        const int first = page->DirtyBegin();
        // DirtyEnd is exclusive, and the source pointer skips first whole rows of kSize one-byte
        // pixels.
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, first, kSize, page->DirtyEnd() - first, GL_RED, GL_UNSIGNED_BYTE,
                        page->Pixels().data() + static_cast<std::ptrdiff_t>(first) * kSize);
    }
    page->MarkUploaded();
    return entry.name;
}

void UiDrawer::Scissor(const UiRect& clip) {
    // Rounding the edges rather than the size lets adjoining clips meet without a gap: 10.4 to
    // 20.6 becomes 10 to 21, a width of 11. A negative size is a GL error, so an inverted clip
    // becomes empty.
    const glm::ivec2 min(glm::round(clip.min));
    const glm::ivec2 max(glm::round(clip.max));
    glScissor(min.x, min.y, std::max(max.x - min.x, 0), std::max(max.y - min.y, 0));
}

void UiDrawer::Purge() {
    // The fonts go before the pages, so that a page whose last owner was the font library loses
    // its texture in this same call.
    textures.Purge();
    fonts.Purge();
    for (auto it = pages.begin(); it != pages.end();) {
        if (it->second.source.expired()) {
            glDeleteTextures(1, &it->second.name);
            it = pages.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine::gl
