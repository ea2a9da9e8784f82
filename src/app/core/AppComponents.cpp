/*
 * Gives the registry one factory per component type, keyed by the name a layout uses. Types
 * registered by name alone leave construction and reading to the registry's template, while the
 * lambdas cover those that need something of their own, such as a constructor argument or fields
 * read by hand. The names are the link to the layouts, so renaming one here breaks the layouts
 * that use it.
 */
#include "app/core/AppComponents.h"

#include "app/camera/CameraControl.h"
#include "app/camera/CameraZoom.h"
#include "app/core/ButtonGroupImage.h"
#include "app/core/ButtonToggleController.h"
#include "app/core/ColorPicker.h"
#include "app/core/GameContext.h"
#include "app/core/NotifyPopupPanel.h"
#include "app/model/ColorChanger.h"
#include "app/model/ContactShadow.h"
#include "app/model/ModelHandler.h"
#include "app/model/PhysicalBone.h"
#include "app/model/PhysicalBoneCollider.h"
#include "app/model/PhysicalBoneManager.h"
#include "app/model/PhysicalBoneWindZone.h"
#include "app/persistence/SaveModePanel.h"
#include "app/persistence/UserInfo.h"
#include "app/styledb/StringSetHelper.h"
#include "app/styledb/StyleDB.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/LayoutReader.h"
#include "engine/ui/Text.h"

namespace vestiqora {

void RegisterAppComponents(engine::ComponentRegistry& registry, AppServices& services) {
    // The factory keeps a reference to services, so they must outlive every use of the registry.
    // This lambda also has to call Read itself before handing the context over.
    registry.Register<GameContext>("GameContext", [&services](engine::LayoutReader& reader) {
        auto context = std::make_unique<GameContext>(services);
        context->Read(reader);
        return context;
    });
    registry.Register<ButtonGroupImage>("ButtonGroupImage");
    registry.Register<ButtonToggleController>("ButtonToggleController", [](engine::LayoutReader&) {
        return std::make_unique<ButtonToggleController>();
    });
    registry.Register<StringSetHelper>("StringSetHelper");
    registry.Register<NotifyPopupPanel>("NotifyPopupPanel");
    registry.Register<ColorPicker>("ColorPicker");
    registry.Register<UserInfo>("UserInfo");
    registry.Register<SaveModePanel>("SaveModePanel");
    registry.Register<ModelHandler>("ModelHandler");
    registry.Register<CameraControl>("CameraControl");
    registry.Register<CameraZoom>("CameraZoom");
    registry.Register("ColorChanger", [](engine::LayoutReader&) { return std::make_unique<ColorChanger>(); });
    registry.Register<PhysicalBoneManager>("PhysicalBoneManager");
    registry.Register<PhysicalBone>("PhysicalBone");
    registry.Register<PhysicalBoneCollider>("PhysicalBoneCollider");
    registry.Register<PhysicalBoneWindZone>("PhysicalBoneWindZone");
    registry.Register<ContactShadow>("ContactShadow");
    // As a component, StyleDB is the tag that says which item a button stands for. Its two fields
    // are filled here directly from the layout; DressingPanel sets the same two on the buttons it
    // creates.
    registry.Register("StyleDB", [](engine::LayoutReader& reader) {
        auto tag = std::make_unique<StyleDB>();
        reader.Read("itemIndex", tag->itemIndex);
        reader.Read("itemType", tag->itemType);
        return tag;
    });
}

}  // namespace vestiqora
