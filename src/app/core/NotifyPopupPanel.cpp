/*
 * Sets the popup's message and the visibility of its two buttons, through the handles that Read
 * takes from the layout.
 */
#include "app/core/NotifyPopupPanel.h"

#include "app/core/UiObjects.h"
#include "engine/scene/LayoutReader.h"

namespace vestiqora {

void NotifyPopupPanel::SetState(std::string message, bool requireNoButton, bool requireYesButton) {
    ShowObject(NoButton.Get(), requireNoButton);
    ShowObject(OKButton.Get(), requireYesButton);
    UpdateText(std::move(message));
}

// Changes the text alone; the buttons keep the visibility the last SetState gave them.
void NotifyPopupPanel::UpdateText(std::string message) {
    SetObjectText(TextMessage.Get(), std::move(message));
}

void NotifyPopupPanel::Read(engine::LayoutReader& reader) {
    reader.Ref("TextMessage", TextMessage);
    reader.Ref("OKButton", OKButton);
    reader.Ref("NoButton", NoButton);
}

}  // namespace vestiqora
