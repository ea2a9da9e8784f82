// One call of a control's event list, as the layout gives it: a target
// object, the layout name of a component type on it, a method of that
// component and an argument.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Handle.h"
#include "engine/scene/UiArgument.h"

namespace engine {

class GameObject;
class LayoutReader;

class UiCall {
public:
    Handle<GameObject> target;
    std::string component;
    std::string method;
    UiArgument argument;  // none: the event's own value is passed

    // Calls the method on the target's first component of that type; a
    // missing component or method is logged once for this call.
    void Invoke(const UiArgument& eventValue);

    // Reads the list under key: [{"target": PATH, "component", "method",
    // "argument"}]; targets resolve with the layout's other references.
    static void ReadList(LayoutReader& reader, std::string_view key, std::vector<UiCall>& out);

private:
    void Report(const std::string& problem);
    bool reported = false;
};

}  // namespace engine
