/*
 * Computes screen rects from each canvas down through its objects. Every level hands its children
 * a rect in canvas units and a mapping from those units to pixels. Fitters run before an object's
 * rect is read, and groups before their children are placed.
 */
#include "engine/ui/UiLayout.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/SceneHost.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void UiLayout::Run(const SceneHost& host, glm::vec2 screenSize) {
    for (auto* canvas : host.FindComponents<Canvas>()) Run(*canvas, screenSize);
}

void UiLayout::Run(Canvas& canvas, glm::vec2 screenSize) {
    const float scale = canvas.ScaleFor(screenSize);
    canvas.SetLayout(scale, {glm::vec2(0.0f), screenSize});
    // At scale 2 a 1080x1920 screen gives a root of 540x960 units, which toScreen maps back to the
    // full screen.
    const UiRect root{glm::vec2(0.0f), screenSize / scale};
    const ToScreen toScreen{glm::vec2(0.0f), glm::vec2(scale)};
    GameObject& object = canvas.GetGameObject();
    if (auto* rect = object.GetComponent<RectTransform>()) {
        rect->SetScreenRect({toScreen(root.min), toScreen(root.max)});
        rect->SetPixelsPerUnit(toScreen.scale);
    }
    PlaceChildren(object, root, toScreen);
}

void UiLayout::Place(GameObject& object, const UiRect& parent, const ToScreen& toScreen) {
    // An object without a RectTransform passes its parent's rect and mapping on unchanged.
    UiRect own = parent;
    ToScreen ownToScreen = toScreen;
    if (auto* rect = object.GetComponent<RectTransform>()) {
        if (const auto* fitter = object.GetComponent<ContentSizeFitter>(); fitter && fitter->Enabled())
            fitter->Fit(*rect, parent.Size());
        own = rect->RectIn(parent);
        // The local scale grows or shrinks the rect, and everything below
        // it, about its pivot.
        const glm::vec2 pivot = own.min + own.Size() * rect->pivot;
        // The new offset keeps the pivot on its pixel: with offset 0, scale 2, pivot 100 and
        // factor 0.5, it becomes 200 - 100 = 100 and the scale 1, so 100 still maps to 200.
        const glm::vec2 factor(object.GetTransform().LocalScale());
        ownToScreen = {toScreen(pivot) - toScreen.scale * factor * pivot, toScreen.scale * factor};
        // A negative local scale swaps the corners, so they are sorted again.
        const glm::vec2 a = ownToScreen(own.min), b = ownToScreen(own.max);
        rect->SetScreenRect({glm::min(a, b), glm::max(a, b)});
        rect->SetPixelsPerUnit(toScreen.scale);
    }
    PlaceChildren(object, own, ownToScreen);
}

void UiLayout::PlaceChildren(GameObject& object, const UiRect& own, const ToScreen& toScreen) {
    if (auto* group = object.GetComponent<LayoutGroup>(); group && group->Enabled())
        group->Arrange(own.Size());
    for (std::size_t i = 0; i < object.ChildCount(); ++i) Place(*object.Child(i), own, toScreen);
}

}  // namespace engine
