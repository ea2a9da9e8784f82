/*
 * Works out what one object asks for along an axis. Of starts from zeros, raises them to what an
 * enabled layout group and image ask, then lets an enabled layout element replace single values.
 * The order matters: the element has to come after the merges to be able to lower a size.
 */
#include "engine/ui/LayoutSizes.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/SpriteAtlas.h"

namespace engine {
namespace {

// Unset values (< 0) leave what other sources gave.
void Merge(LayoutSizes& into, const LayoutSizes& from) {
    // The larger request wins, so a group and an image on the same object both get their room.
    into.min = std::max(into.min, from.min);
    into.preferred = std::max(into.preferred, from.preferred);
    into.flexible = std::max(into.flexible, from.flexible);
}

void Override(float& into, float value) {
    // Replaces rather than takes the larger, so a layout element can also shrink a size, even to
    // 0.
    if (value >= 0.0f) into = value;
}

// An image prefers its sprite's pixel size; a sliced one only needs its borders.
LayoutSizes ImageSizes(const Image& image, int axis) {
    const Sprite* sprite = image.GetSprite();
    // Without a sprite the image asks for no room; its flexible -1 loses to the 0 that Of starts
    // with.
    if (!sprite) return {0.0f, 0.0f, -1.0f};
    const int whole = axis == 0 ? sprite->width : sprite->height;
    const int borders =
        axis == 0 ? sprite->borderLeft + sprite->borderRight : sprite->borderBottom + sprite->borderTop;
    return {0.0f, static_cast<float>(image.type == Image::Type::Sliced ? borders : whole), -1.0f};
}

}  // namespace

LayoutSizes LayoutSizes::Of(const GameObject& object, int axis, float crossSize) {
    LayoutSizes sizes;
    if (const auto* group = object.GetComponent<LayoutGroup>(); group && group->Enabled())
        Merge(sizes, group->Sizes(axis, crossSize));
    if (const auto* image = object.GetComponent<Image>(); image && image->Enabled())
        Merge(sizes, ImageSizes(*image, axis));
    if (const auto* element = object.GetComponent<LayoutElement>(); element && element->Enabled()) {
        Override(sizes.min, axis == 0 ? element->minWidth : element->minHeight);
        Override(sizes.preferred, axis == 0 ? element->preferredWidth : element->preferredHeight);
        Override(sizes.flexible, axis == 0 ? element->flexibleWidth : element->flexibleHeight);
    }
    // Comes last, since an override can lift the minimum above the preferred size: 50 over 30
    // makes both 50.
    sizes.preferred = std::max(sizes.min, sizes.preferred);
    return sizes;
}

}  // namespace engine
