/*
 * Walks each enabled canvas depth first and turns images and texts into quads, parents before
 * children so that children draw on top. Rect, clip and scale are passed down the tree, and each
 * quad ends in Add, which culls it and either extends the last batch or opens a new one. Build
 * must set the resource and font pointers before the walk, because images and texts load through
 * them.
 */
#include "engine/ui/UiDrawList.h"

#include <algorithm>

#include "engine/render/Texture.h"
#include "engine/runtime/ResourceStore.h"
#include "engine/scene/SceneHost.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteAtlas.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextLayout.h"

namespace engine {
namespace {

// The texture is uploaded bottom row first, so v runs up from the image's
// last row while sprite rects count rows down from its first.
UiQuad SpriteQuad(const Sprite& sprite, const Texture& texture) {
    const glm::vec2 size(static_cast<float>(texture.Width()), static_cast<float>(texture.Height()));
    const glm::vec2 topLeft(static_cast<float>(sprite.x), static_cast<float>(sprite.y));
    const glm::vec2 extent(static_cast<float>(sprite.width), static_cast<float>(sprite.height));
    UiQuad quad;
    // With a texture 100 high, a sprite at y 10 and 20 high covers v 0.7 to 0.9: its lower edge is
    // (100 - 10 - 20) / 100. The caller sets the rect and the colour.
    quad.uvMin = glm::vec2(topLeft.x, size.y - topLeft.y - extent.y) / size;
    quad.uvMax = glm::vec2(topLeft.x + extent.x, size.y - topLeft.y) / size;
    return quad;
}

// The largest rect of the sprite's shape inside rect, centred in it.
UiRect FitAspect(const UiRect& rect, const Sprite& sprite) {
    // Without a usable shape there is no aspect to divide by, so the rect is filled.
    if (sprite.width <= 0 || sprite.height <= 0) return rect;
    const float aspect = static_cast<float>(sprite.width) / static_cast<float>(sprite.height);
    const glm::vec2 size = rect.Size();
    // A square sprite in a 200 by 100 rect is bound by the height: 200 > 100 * 1, so it becomes
    // 100 by 100 with 50 free on either side.
    const glm::vec2 fitted =
        size.x > size.y * aspect ? glm::vec2(size.y * aspect, size.y) : glm::vec2(size.x, size.x / aspect);
    const glm::vec2 min = rect.Center() - fitted * 0.5f;
    return {min, min + fitted};
}

}  // namespace

void UiDrawList::Build(SceneHost& host, FontLibrary& library) {
    resources = &host.Resources();
    fonts = &library;
    quads.clear();
    batches.clear();
    auto canvases = host.FindComponents<Canvas>();
    std::erase_if(canvases, [](const Canvas* canvas) { return !canvas->Enabled(); });
    // Stable, so canvases of equal sorting order keep the order in which the host lists them.
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    for (const Canvas* canvas : canvases)
        AddTree(canvas->GetGameObject(), canvas->ScreenRect(), canvas->ScreenRect(), canvas->ScaleFactor());
}

// An object without a rect transform stretches over its parent's rect.
void UiDrawList::AddTree(const GameObject& object, const UiRect& parentRect, UiRect clip, float scale) {
    const auto* transform = object.GetComponent<RectTransform>();
    const UiRect rect = transform ? transform->ScreenRect() : parentRect;
    // The mask also clips the graphics on its own object. The clip is passed by value, so
    // narrowing it reaches this subtree but not the siblings.
    if (const auto* mask = object.GetComponent<RectMask2D>(); mask && mask->Enabled())
        clip = clip.Intersect(rect);
    // Masks below can only narrow the clip further, so the whole subtree is skipped.
    if (clip.Empty()) return;
    for (const auto& component : object.Components()) {
        if (!component->Enabled()) continue;
        if (const auto* image = dynamic_cast<const Image*>(component.get()))
            AddImage(*image, rect, clip, scale);
        else if (const auto* text = dynamic_cast<const Text*>(component.get()))
            AddText(*text, rect, clip, scale);
    }
    // Build lists nested canvases itself, so skipping them here avoids drawing them twice; below a
    // disabled nested canvas nothing is drawn.
    for (std::size_t i = 0; i < object.ChildCount(); ++i) {
        const GameObject& child = *object.Child(i);
        // A canvas below this one draws in its own turn.
        if (child.ActiveSelf() && !child.GetComponent<Canvas>()) AddTree(child, rect, clip, scale);
    }
}

// Without a sprite name an image is a solid rect of its colour; a sprite
// its atlas lacks draws nothing.
void UiDrawList::AddImage(const Image& image, const UiRect& rect, const UiRect& clip, float scale) {
    // A texture set on the image takes precedence over its sprite name. It is treated as one
    // sprite covering the whole picture, and the sliced type has no effect on it.
    if (const auto& picture = image.GetTexture(); picture && picture->Width() > 0 && picture->Height() > 0) {
        const Sprite whole{"", 0, 0, picture->Width(), picture->Height()};
        UiQuad quad = SpriteQuad(whole, *picture);
        quad.color = image.Color();
        quad.rect = image.preserveAspect ? FitAspect(rect, whole) : rect;
        Add(quad, picture, nullptr, clip);
        return;
    }
    if (image.SpriteName().empty()) {
        Add({rect, glm::vec2(0.0f), glm::vec2(1.0f), image.Color()}, nullptr, nullptr, clip);
        return;
    }
    const Sprite* sprite = image.GetSprite();
    if (!sprite) return;
    const auto texture = resources->Load<Texture>(image.Atlas()->TextureName());
    // SpriteQuad divides by these sizes.
    if (!texture || texture->Width() <= 0 || texture->Height() <= 0) return;
    UiQuad quad = SpriteQuad(*sprite, *texture);
    quad.color = image.Color();
    // The order is left, bottom, right, top, so x and y belong to the min corner and z and w to
    // the max corner.
    const glm::vec4 borders(sprite->borderLeft, sprite->borderBottom, sprite->borderRight, sprite->borderTop);
    // A sliced image ignores preserveAspect; one whose sprite has no borders is drawn as a plain
    // quad below.
    if (image.type == Image::Type::Sliced && borders != glm::vec4(0.0f)) {
        quad.rect = rect;
        const glm::vec2 texels(static_cast<float>(texture->Width()), static_cast<float>(texture->Height()));
        // Screen borders grow with the canvas scale, while texture borders are fractions of the
        // texture: 8 texels of 64 at scale 2 are 16 pixels on screen and 0.125 in u.
        AddSliced(quad, borders * scale, borders / glm::vec4(texels, texels), texture, clip);
        return;
    }
    quad.rect = image.preserveAspect ? FitAspect(rect, *sprite) : rect;
    Add(quad, texture, nullptr, clip);
}

// Borders keep their size and the middle stretches; a rect smaller than
// two borders shrinks them alike so they meet.
void UiDrawList::AddSliced(const UiQuad& whole, glm::vec4 borders, glm::vec4 uvBorders,
                           const std::shared_ptr<Texture>& texture, const UiRect& clip) {
    const glm::vec2 size = whole.rect.Size();
    // Borders of 30 and 30 in a width of 40 shrink by 40 / 60 to 20 each, leaving no middle. The
    // texture borders are not shrunk, so the full border art is squeezed rather than cut.
    const float shrinkX = borders.x + borders.z > size.x ? size.x / (borders.x + borders.z) : 1.0f;
    const float shrinkY = borders.y + borders.w > size.y ? size.y / (borders.y + borders.w) : 1.0f;
    borders *= glm::vec4(shrinkX, shrinkY, shrinkX, shrinkY);
    const glm::vec2 lo = whole.rect.min;
    const glm::vec2 hi = whole.rect.max;
    const float xs[] = {lo.x, lo.x + borders.x, hi.x - borders.z, hi.x};
    const float ys[] = {lo.y, lo.y + borders.y, hi.y - borders.w, hi.y};
    const float us[] = {whole.uvMin.x, whole.uvMin.x + uvBorders.x, whole.uvMax.x - uvBorders.z,
                        whole.uvMax.x};
    const float vs[] = {whole.uvMin.y, whole.uvMin.y + uvBorders.y, whole.uvMax.y - uvBorders.w,
                        whole.uvMax.y};
    // Rows run from the bottom up, as ys and vs do. Add drops cells left without area.
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            Add({{{xs[column], ys[row]}, {xs[column + 1], ys[row + 1]}},
                 {us[column], vs[row]},
                 {us[column + 1], vs[row + 1]},
                 whole.color},
                texture, nullptr, clip);
}

void UiDrawList::AddText(const Text& text, const UiRect& rect, const UiRect& clip, float scale) {
    if (text.GetText().empty()) return;
    for (const auto& glyph : TextLayout::Lay(*fonts, text, rect, scale).glyphs)
        Add({glyph.rect, glyph.uvMin, glyph.uvMax, text.Color()}, nullptr, glyph.source->page, clip);
}

void UiDrawList::Add(const UiQuad& quad, const std::shared_ptr<Texture>& image,
                     const std::shared_ptr<GlyphPage>& glyphs, const UiRect& clip) {
    // Tested before a batch is opened, so no batch stays empty. A quad partly outside keeps its
    // full rect and relies on the batch's clip.
    if (quad.rect.Empty() || quad.rect.Intersect(clip).Empty()) return;
    // Only the last batch is compared, to keep the drawing order: textures A, B, A give three
    // batches.
    if (batches.empty() || batches.back().image != image || batches.back().glyphs != glyphs ||
        batches.back().clip != clip)
        batches.push_back({image, glyphs, image ? image->Version() : 0, clip, quads.size(), 0});
    quads.push_back(quad);
    ++batches.back().count;
}

}  // namespace engine
