// What an object asks of a layout group along one axis: its minimum and
// preferred size and its share (weight) of any space left over.
#pragma once

namespace engine {

class GameObject;

struct LayoutSizes {
    float min = 0.0f;
    float preferred = 0.0f;
    float flexible = 0.0f;

    // From the object's layout group and image, overridden field by field
    // by its layout element where that sets a value (>= 0). axis 0 is x,
    // 1 is y; crossSize is the object's size along the other axis.
    static LayoutSizes Of(const GameObject& object, int axis, float crossSize);
};

}  // namespace engine
