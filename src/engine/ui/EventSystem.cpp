/*
 * Follows each touch from press to release and turns it into a click or a scroll drag. Process
 * feeds touches to Track, which opens a press in Begin when Raycast finds a graphic, updates it in
 * Follow and ends it in Release. The control and scroll view are chosen once, at the press, and
 * kept until the release, so a touch that began off the UI never acts on it later.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <limits>

#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneHost.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace engine {
namespace {

template <class T>
T* EnabledComponent(const GameObject& object) {
    auto* component = object.GetComponent<T>();
    return component && component->Enabled() ? component : nullptr;
}

// The button, toggle or scroll view nearest at or above the object.
Component* ControlAbove(const GameObject& object) {
    // The nearest object wins, and on one object a button comes before a toggle and a toggle
    // before a scroll view. A scroll view between the graphic and a button therefore keeps that
    // button from being clicked.
    for (const GameObject* at = &object; at; at = at->Parent()) {
        if (auto* button = EnabledComponent<Button>(*at)) return button;
        if (auto* toggle = EnabledComponent<Toggle>(*at)) return toggle;
        if (auto* scroll = EnabledComponent<ScrollRect>(*at)) return scroll;
    }
    return nullptr;
}

ScrollRect* ScrollAbove(const GameObject& object) {
    for (const GameObject* at = &object; at; at = at->Parent())
        if (auto* scroll = EnabledComponent<ScrollRect>(*at)) return scroll;
    return nullptr;
}

}  // namespace

EventSystem::EventSystem(SceneHost& owner) : host(owner) {}

void EventSystem::Process() {
    auto& input = host.GetInput();
    // Clicks may change what is on the screen, not the frame's touches.
    for (const auto& touch : input.Touches()) Track(touch);
    for (const auto& touch : input.MouseTouches()) Track(touch);
}

void EventSystem::Track(const Touch& touch) {
    // Fingers and the mouse share this list, so their ids must differ.
    auto it = std::ranges::find(presses, touch.id, &Press::id);
    if (touch.phase == TouchPhase::Began) {
        if (it == presses.end()) Begin(touch);
        return;
    }
    if (it == presses.end()) return;
    // Runs for the final position too, so a jump beyond the slop in the last frame still prevents
    // the click.
    Follow(*it, touch.position);
    if (touch.phase != TouchPhase::Ended) return;
    // Copied and erased first, so the handlers a click runs find the press already gone.
    const Press press = *it;
    presses.erase(it);
    Release(press, touch.position);
}

void EventSystem::Begin(const Touch& touch) {
    const GameObject* hit = Raycast(touch.position);
    // Not claimed, so a touch that misses the UI stays available to the gesture recognizers.
    if (!hit) return;
    host.GetInput().Gestures().Claim(touch.id);
    Press press;
    press.id = touch.id;
    press.start = press.last = touch.position;
    // Turns reference pixels into screen pixels: at a scale factor of 1.5 the slop is 20 * 1.5 =
    // 30.
    if (const Canvas* canvas = Canvas::Of(*hit)) press.slop = kClickSlop * canvas->ScaleFactor();
    press.control = ControlAbove(*hit);
    press.scroll = ScrollAbove(*hit);
    presses.push_back(press);
}

void EventSystem::Follow(Press& press, glm::vec2 position) {
    // Once set, moved stays set, so coming back to the start does not restore the click.
    if (!press.moved && glm::length(position - press.start) > press.slop) press.moved = true;
    // Drags by the step since the last position, not since the start: with a slop of 20, going
    // from 15 to 25 along a line drags by 10.
    if (press.moved && press.scroll && press.scroll->IsActiveAndEnabled())
        press.scroll->Drag(position - press.last);
    press.last = position;
}

void EventSystem::Release(const Press& press, glm::vec2 position) {
    Component* control = press.control.Get();
    // The control may have been disabled or deactivated since the press. A scroll view as the
    // control passes this test but matches neither cast below.
    if (press.moved || !control || !control->IsActiveAndEnabled()) return;
    // Tests the control's own rect, not that of the graphic that was hit.
    if (!Inside(control->GetGameObject(), position)) return;
    if (auto* button = dynamic_cast<Button*>(control))
        button->Click();
    else if (auto* toggle = dynamic_cast<Toggle*>(control))
        toggle->Click();
}

bool EventSystem::IsHitGraphic(const GameObject& object) {
    const auto* image = EnabledComponent<Image>(object);
    const auto* text = EnabledComponent<Text>(object);
    return (image && image->raycastTarget) || (text && text->raycastTarget);
}

UiRect EventSystem::ClipOf(const GameObject& object) {
    constexpr float huge = std::numeric_limits<float>::max();
    // Without a mask the clip stays practically unbounded; each enabled mask from the object
    // upwards narrows it.
    UiRect clip{glm::vec2(-huge), glm::vec2(huge)};
    for (const GameObject* at = &object; at; at = at->Parent())
        if (EnabledComponent<RectMask2D>(*at)) clip = clip.Intersect(RectTransform::ScreenRectOf(*at));
    return clip;
}

bool EventSystem::Inside(const GameObject& object, glm::vec2 point) {
    return RectTransform::ScreenRectOf(object).Contains(point) && ClipOf(object).Contains(point);
}

GameObject* EventSystem::Raycast(glm::vec2 point) const {
    auto canvases = host.FindComponents<Canvas>();
    std::erase_if(canvases,
                  [](const Canvas* canvas) { return !Canvas::InEnabledCanvas(canvas->GetGameObject()); });
    // The sort is stable, so canvases of equal order keep the order in which they were found.
    std::ranges::stable_sort(canvases, {}, &Canvas::sortingOrder);
    GameObject* top = nullptr;
    for (const auto* canvas : canvases) {
        const GameObject& root = canvas->GetGameObject();
        // Starts at the children because Collect turns back at any object that has a canvas, the
        // root included.
        for (std::size_t i = 0; i < root.ChildCount(); ++i) Collect(*root.Child(i), point, top);
    }
    return top;
}

// Hierarchy order is drawing order: the last hit found is the topmost.
void EventSystem::Collect(GameObject& object, glm::vec2 point, GameObject*& top) {
    // A canvas below draws, and is hit, as a canvas of its own.
    if (!object.ActiveSelf() || object.GetComponent<Canvas>()) return;
    if (IsHitGraphic(object) && Inside(object, point)) top = &object;
    // Children are visited even when this object misses the point, since they may reach outside
    // its rect.
    for (std::size_t i = 0; i < object.ChildCount(); ++i) Collect(*object.Child(i), point, top);
}

}  // namespace engine
