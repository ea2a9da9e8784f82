#include "engine/render/gl/SceneCache.h"

#include <span>

namespace engine::gl {
namespace {

void Clear(const glm::vec4& color) {
    glClearColor(color.r, color.g, color.b, color.a);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

}  // namespace

std::size_t SceneCache::CommonHead(const Items& a, const Items& b) {
    std::size_t n = 0;
    while (n < a.size() && n < b.size() && a[n] == b[n]) ++n;
    return n;
}

bool SceneCache::Holds(const GlTarget& target, const SceneDrawer::Picture& picture,
                       const glm::vec4& clearColor) const {
    return filled && copy.SameShapeAs(target) && frame == picture.frame && clear == clearColor &&
           CommonHead(head, picture.opaque) == head.size();
}

void SceneCache::Fill(SceneDrawer& drawer, const GlTarget& target, const SceneDrawer::Picture& picture,
                      const glm::vec4& clearColor, Items still) {
    copy.Prepare(target.Width(), target.Height(), target.Samples());
    copy.BindForDrawing();
    Clear(clearColor);
    drawer.Draw(picture.frame, still, std::span<const SceneDrawer::Item>{},
                std::span<const SceneDrawer::Item>{});
    filled = true;
    frame = picture.frame;
    clear = clearColor;
    head = std::move(still);
}

bool SceneCache::Draw(SceneDrawer& drawer, GlTarget& target, const SceneDrawer::Picture& picture,
                      const SceneDrawer::Picture* previous, const glm::vec4& clearColor) {
    bool fromCopy = Holds(target, picture, clearColor);
    if (!fromCopy) {
        // Nothing stands still while the camera or the light moves.
        const std::size_t still =
            previous && previous->frame == picture.frame ? CommonHead(picture.opaque, previous->opaque) : 0;
        Items stillHead(picture.opaque.begin(), picture.opaque.begin() + static_cast<std::ptrdiff_t>(still));
        if (still > 0 && stillHead == candidate) {
            Fill(drawer, target, picture, clearColor, std::move(stillHead));
            fromCopy = true;
        } else {
            candidate = std::move(stillHead);
        }
    }
    target.BindForDrawing();
    if (!fromCopy) {
        Clear(clearColor);
        drawer.Draw(picture);
        return false;
    }
    target.CopySamplesFrom(copy);
    target.BindForDrawing();
    drawer.Draw(picture.frame, std::span(picture.opaque).subspan(head.size()), picture.opaque,
                picture.transparent);
    return true;
}

}  // namespace engine::gl
