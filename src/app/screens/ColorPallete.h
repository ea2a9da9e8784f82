// The palette screen (id 11): the palette buttons of the colour picker take
// the palettes' button colours; a palette button colours the hair or the
// eyebrows (SetColorByDB, bound by the layout), the target buttons choose
// which.
#pragma once

#include "app/core/GameContext.h"

namespace vestiqora {

class ColorPicker;

class GameContext::ColorPallete final : public GameContext::Screen {
public:
    explicit ColorPallete(GameContext& context);

    void Enter() override;
    void Exit() override;
    void HandleMessage(const std::string& msg) override;

private:
    ColorPicker* Picker() const;
    void ColourPaletteButtons(ColorPicker& picker);
    // Rings the swatch of the palette the current target wears.
    void MarkCurrentSwatch();
};

}  // namespace vestiqora
