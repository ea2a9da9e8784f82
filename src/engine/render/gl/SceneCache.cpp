/*
 * Decides for each frame whether to draw everything or to start from the stored copy. Draw first
 * asks Holds whether the copy still fits; if not, it looks for a head that has stood still long
 * enough and lets Fill draw it into the copy. From the copy, it works out with AreaOf which pixels
 * may differ, restores those and draws the remaining items under a scissor. movingDrawn links one
 * frame to the next: it tells what has to be wiped from the target.
 */
#include "engine/render/gl/SceneCache.h"

#include <algorithm>
#include <limits>
#include <span>

namespace engine::gl {
namespace {

// The depth mask applies to glClear as well, so depth would keep its old values if writing were
// off.
void Clear(const glm::vec4& color) {
    glClearColor(color.r, color.g, color.b, color.a);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

}  // namespace

// Items are compared whole, transform and deformation number included, so the first one that moved
// ends the head even if later ones stood still.
std::size_t SceneCache::CommonHead(const Items& a, const Items& b) {
    std::size_t n = 0;
    while (n < a.size() && n < b.size() && a[n] == b[n]) ++n;
    return n;
}

bool SceneCache::Holds(const GlTarget& target, const SceneDrawer::Picture& picture,
                       const glm::vec4& clearColor) const {
    // The picture may have more items than the head, but must begin with all of it.
    return filled && copy.SameShapeAs(target) && frame == picture.frame && clear == clearColor &&
           CommonHead(head, picture.opaque) == head.size();
}

void SceneCache::Fill(SceneDrawer& drawer, const GlTarget& target, const SceneDrawer::Picture& picture,
                      const glm::vec4& clearColor, Items still) {
    copy.Prepare(target.Width(), target.Height(), target.Samples());
    copy.BindForDrawing();
    Clear(clearColor);
    // No outlines or transparent parts go in: they must be drawn after all opaque items, some of
    // which are not in the copy.
    drawer.Draw(picture.frame, still, std::span<const SceneDrawer::Item>{},
                std::span<const SceneDrawer::Item>{});
    filled = true;
    // The target's picture was not drawn from this new copy, so its area is of no use for a
    // partial redraw.
    movingDrawn.reset();
    frame = picture.frame;
    clear = clearColor;
    head = std::move(still);
}

SceneCache::Result SceneCache::Draw(SceneDrawer& drawer, GlTarget& target,
                                    const SceneDrawer::Picture& picture, const SceneDrawer::Picture* previous,
                                    const glm::vec4& clearColor) {
    bool fromCopy = Holds(target, picture, clearColor);
    // The target holds a picture drawn from this copy as it stands.
    const bool onCopy = fromCopy && previous && movingDrawn;
    if (!fromCopy) {
        // Nothing stands still while the camera or the light moves.
        const std::size_t still =
            previous && previous->frame == picture.frame ? CommonHead(picture.opaque, previous->opaque) : 0;
        Items stillHead(picture.opaque.begin(), picture.opaque.begin() + static_cast<std::ptrdiff_t>(still));
        // Starting with no previous picture, frame 1 leaves the candidate empty, frame 2 stores
        // the still head, and frame 3 finds it again and fills the copy. Frame 3 redraws the whole
        // target, and frame 4 can be the first to redraw only an area.
        if (still > 0 && stillHead == candidate) {
            Fill(drawer, target, picture, clearColor, std::move(stillHead));
            fromCopy = true;
        } else {
            candidate = std::move(stillHead);
        }
    }
    // Needed here because Fill leaves the copy's framebuffer bound.
    target.BindForDrawing();
    if (!fromCopy) {
        movingDrawn.reset();
        Clear(clearColor);
        drawer.Draw(picture);
        return {false, target.Whole()};
    }
    const auto moving = std::span(picture.opaque).subspan(head.size());
    // Transparent parts are never in the copy: they are drawn again too.
    auto movingNow = AreaOf(moving, picture.frame.viewProjection, target);
    const auto blended = AreaOf(picture.transparent, picture.frame.viewProjection, target);
    if (movingNow && blended)
        movingNow = movingNow->Union(*blended);
    else
        movingNow.reset();
    // The old area is included so that what the parts covered last time is replaced by the still
    // set. An unknown area, now or then, means the whole target.
    const PixelRect area = onCopy && movingNow ? movingNow->Union(*movingDrawn) : target.Whole();
    movingDrawn = movingNow;
    target.CopySamplesFrom(copy, area);
    // The copying left the target bound but may not have set its viewport, and it turned the
    // scissor test off, so both are set up after it.
    target.BindForDrawing();
    glEnable(GL_SCISSOR_TEST);
    glScissor(area.x, area.y, area.width, area.height);
    // Outlines are drawn for all opaque items, not just the moving ones, because the copy has none
    // and copying wiped them within the area.
    drawer.Draw(picture.frame, moving, picture.opaque, picture.transparent);
    glDisable(GL_SCISSOR_TEST);
    return {true, area};
}

std::optional<PixelRect> SceneCache::AreaOf(std::span<const SceneDrawer::Item> items,
                                            const glm::mat4& viewProjection, const GlTarget& target) {
    PixelRect area;
    for (const auto& item : items) {
        const auto covered = AreaOf(item, viewProjection, target);
        if (!covered) return std::nullopt;
        area = area.Union(*covered);
    }
    return area;
}

std::optional<PixelRect> SceneCache::AreaOf(const SceneDrawer::Item& item, const glm::mat4& viewProjection,
                                            const GlTarget& target) {
    const glm::vec3 low = item.mesh->BoundsMin(), high = item.mesh->BoundsMax();
    // Inverted bounds are taken as a mesh without vertices, which covers nothing.
    if (low.x > high.x) return PixelRect{};
    // The box in the world, grown by how far the outline pushes the surface out.
    glm::vec3 worldLow(std::numeric_limits<float>::max()), worldHigh(-std::numeric_limits<float>::max());
    for (int corner = 0; corner < 8; ++corner) {
        // The bits of corner pick the sides: corner 5 (binary 101) takes high x, low y and high z.
        const glm::vec3 local(corner & 1 ? high.x : low.x, corner & 2 ? high.y : low.y,
                              corner & 4 ? high.z : low.z);
        const glm::vec3 world(item.model * glm::vec4(local, 1.0f));
        worldLow = glm::min(worldLow, world);
        worldHigh = glm::max(worldHigh, world);
    }
    const float grown = item.material.outlined ? std::max(item.material.outlineWidth, 0.0f) : 0.0f;
    worldLow -= glm::vec3(grown);
    worldHigh += glm::vec3(grown);
    glm::vec2 ndcLow(std::numeric_limits<float>::max()), ndcHigh(-std::numeric_limits<float>::max());
    for (int corner = 0; corner < 8; ++corner) {
        const glm::vec4 clip = viewProjection * glm::vec4(corner & 1 ? worldHigh.x : worldLow.x,
                                                          corner & 2 ? worldHigh.y : worldLow.y,
                                                          corner & 4 ? worldHigh.z : worldLow.z, 1.0f);
        // At or behind the camera's plane the division would give a meaningless or mirrored
        // position. Written as a negation so that NaN is refused too.
        if (!(clip.w > 1e-6f)) return std::nullopt;
        const glm::vec2 ndc = glm::vec2(clip) / clip.w;
        ndcLow = glm::min(ndcLow, ndc);
        ndcHigh = glm::max(ndcHigh, ndc);
    }
    // A pixel of margin on each side covers samples on the box's edge.
    const glm::vec2 size(static_cast<float>(target.Width()), static_cast<float>(target.Height()));
    // At width 800, an NDC range of -0.5 to 0.25 is pixels 200 to 500, widened to 199 to 501. A
    // box wholly off one side has both ends clamped to the same edge, giving an empty rect.
    const glm::vec2 from =
        glm::clamp(glm::floor((ndcLow * 0.5f + 0.5f) * size) - 1.0f, glm::vec2(0.0f), size);
    const glm::vec2 to = glm::clamp(glm::ceil((ndcHigh * 0.5f + 0.5f) * size) + 1.0f, glm::vec2(0.0f), size);
    return PixelRect{static_cast<int>(from.x), static_cast<int>(from.y), static_cast<int>(to.x - from.x),
                     static_cast<int>(to.y - from.y)};
}

}  // namespace engine::gl
