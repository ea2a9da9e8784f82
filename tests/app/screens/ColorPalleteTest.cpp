/*
 * Opens the palette screen by UI messages and checks what a palette choice does to the model's
 * materials, the saved indices, the stored outfit and the picker's swatches. The target message
 * decides whether a later SetColorByDB colours the hair or the eyebrow, so the target is sent
 * first. Pressing a swatch takes another path: it sets the picker's colour and preview and leaves
 * the saved index alone. Expected colours are parsed from the palette table, so the tests follow
 * the data.
 */
#include <gtest/gtest.h>

#include "app/core/ColorPicker.h"
#include "app/model/HtmlColor.h"
#include "app/model/MaterialLookup.h"
#include "app/screens/ColorPallete.h"
#include "app/screens/ScreenFixture.h"
#include "engine/render/Material.h"
#include "engine/ui/Toggle.h"

namespace {

using engine::LogCapture;
using testsupport::ScreenFixture;
using vestiqora::ColorChangeTarget;
using vestiqora::ParseHtmlColor;
using vestiqora::StyleDB;

const char* const kHairProperties[] = {"_Color", "_Color2", "_RimColor", "_SpecularColor",
                                       "_ASEOutlineColor"};

// Tests start on the palette screen with hair 32 worn. The hair goes on before the screen opens
// because HairColor reads the first material of the model's current hair. The ASSERT ends SetUp on
// failure, and googletest then skips the test body.
class PaletteScreen : public ScreenFixture {
protected:
    void SetUp() override {
        EnterPlay();
        Context()->ItemButtonClicked(32, "hair");
        Context()->HandleUIMessage("ColorButton");
        ASSERT_EQ(CurrentScreen(), "ColorPallete");
    }

    glm::vec4 HairColor(const char* property) const {
        return vestiqora::FirstMaterial(Model().currentHair())->GetColor(property);
    }
    glm::vec4 BrowColor() const {
        return vestiqora::FirstMaterial(Model().eyeBrow.Get())->GetColor("_Color");
    }
    static const vestiqora::PaletteDB& Palette(std::size_t i) { return (*StyleDB::Pallets())[i]; }
    // The parse result is dereferenced unchecked, so this is only for text that names a valid
    // colour, such as the palette table's fields.
    static glm::vec4 Parse(const std::string& text) { return *ParseHtmlColor(text); }
    vestiqora::ColorPicker& Picker() const {
        return *Context()->colorPicker->GetComponent<vestiqora::ColorPicker>();
    }
};

class HairTarget : public PaletteScreen, public ::testing::WithParamInterface<const char*> {};

TEST_P(HairTarget, EitherHairTargetAppliesTheWholeHairPalette) {
    const int32_t brow = Save().BrowPaletteIndex();
    const glm::vec4 browColor = BrowColor();
    Context()->HandleUIMessage(GetParam());
    Context()->SetColorByDB(3);

    const auto& palette = Palette(3);
    const glm::vec4 shade = Parse(palette.hair_color2);
    EXPECT_EQ(HairColor("_Color"), Parse(palette.hair_color));
    EXPECT_EQ(HairColor("_Color2"), shade);
    EXPECT_EQ(HairColor("_RimColor"), Parse(palette.hair_rimColor));
    EXPECT_EQ(HairColor("_SpecularColor"), Parse(palette.hair_specularColor));
    // The outline is the second hair colour with a tenth taken off each channel and alpha set to
    // 1; a channel of 0.5 gives 0.45. The comparison is exact, so the subtraction is written out:
    // multiplying by 0.9 could round differently.
    EXPECT_EQ(HairColor("_ASEOutlineColor"),
              glm::vec4(shade.r - shade.r * 0.1f, shade.g - shade.g * 0.1f, shade.b - shade.b * 0.1f, 1.0f));
    EXPECT_EQ(Save().HairPaletteIndex(), 3);
    EXPECT_EQ(Save().BrowPaletteIndex(), brow);
    EXPECT_EQ(BrowColor(), browColor);
    ASSERT_TRUE(StoredOutfit());
    EXPECT_EQ(StoredOutfit()->hairPaletteIndex, 3);
}

INSTANTIATE_TEST_SUITE_P(Targets, HairTarget, ::testing::Values("Hair1", "Hair2"),
                         [](const auto& testCase) { return std::string(testCase.param); });

TEST_F(PaletteScreen, TheEyebrowTargetColoursOnlyTheEyebrow) {
    // The five hair colours are read before the target changes, so any of them touched by the
    // eyebrow path shows up in the loop below.
    std::vector<glm::vec4> hair;
    for (const char* property : kHairProperties) hair.push_back(HairColor(property));
    Context()->HandleUIMessage("Eyebrow");
    Context()->SetColorByDB(5);
    EXPECT_EQ(BrowColor(), Parse(Palette(5).brow_color));
    EXPECT_EQ(Save().BrowPaletteIndex(), 5);
    EXPECT_EQ(Save().HairPaletteIndex(), 0);
    for (std::size_t i = 0; i < hair.size(); ++i)
        EXPECT_EQ(HairColor(kHairProperties[i]), hair[i]) << kHairProperties[i];
    EXPECT_EQ(StoredOutfit()->browPaletteIndex, 5);
}

TEST_F(PaletteScreen, WithoutHairThePaletteIndexIsStillSaved) {
    // The id is looked up in the save, so the model loses its hair first and the saved entry goes
    // second. A frame runs before the model is checked for having none.
    Model().RemoveItem(Save().GetItemState("hair")->equipItemID, "hair");
    Save().RemoveEquipItem(vestiqora::ToPos(vestiqora::EquipPosition::Hair));
    host->RunFrame();
    ASSERT_EQ(Model().currentHair(), nullptr);
    Context()->SetColorByDB(2);
    EXPECT_EQ(Save().HairPaletteIndex(), 2);
    EXPECT_EQ(StoredOutfit()->hairPaletteIndex, 2);
}

TEST_F(PaletteScreen, AnIndexThatNamesNoPaletteLogsAndChangesNothing) {
    const auto before = *Save().CurrentContext();
    const glm::vec4 color = HairColor("_Color");
    LogCapture log;
    // The two nearest indices outside the table: with ten palettes these would be -1 and 10, since
    // the last valid one is 9. The outfit copied before the loop must still match after both.
    for (int32_t index : {-1, static_cast<int32_t>(StyleDB::Pallets()->size())})
        Context()->SetColorByDB(index);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "SetColorByDB : no palette at -1"));
    EXPECT_EQ(*Save().CurrentContext(), before);
    EXPECT_EQ(HairColor("_Color"), color);
}

TEST_F(PaletteScreen, ThePickersButtonsShowThePalettesAndItsPreviewFollowsAPress) {
    auto toggles = Context()->colorPicker->GetComponentsInChildren<engine::Toggle>(true);
    ASSERT_EQ(toggles.size(), 3u);  // fewer buttons than palettes: as far as they go
    for (std::size_t i = 0; i < toggles.size(); ++i)
        EXPECT_EQ(toggles[i]->GetComponent<engine::Image>()->Color(), Parse(Palette(i).ui_color)) << i;
    EXPECT_FALSE(Shown("InGameCanvas/BasePanel"));
    EXPECT_TRUE(Shown("InGameCanvas/ColorPanel"));

    // A press on the third toggle sets the picker's colour and preview to palette 2, while the
    // saved hair index stays at 0.
    toggles[2]->Click();
    const auto* preview =
        Object("InGameCanvas/ColorPanel/ColorPicker/Preview")->GetComponent<engine::Image>();
    EXPECT_EQ(preview->Color(), Parse(Palette(2).ui_color));
    EXPECT_EQ(Picker().CurrentColor(), Parse(Palette(2).ui_color));
    EXPECT_EQ(Save().HairPaletteIndex(), 0) << "only SetColorByDB colours the model";

    Context()->HandleUIMessage("BackButton");
    EXPECT_EQ(CurrentScreen(), "Play");
    EXPECT_FALSE(Shown("InGameCanvas/ColorPanel"));
    EXPECT_TRUE(Shown("InGameCanvas/BasePanel"));
    EXPECT_FALSE(Picker().onColorChanged) << "the screen's listener goes with it";
}

// The swatch in use is ringed on arrival and when the target changes, and
// only it, without colouring anything anew.
TEST_F(PaletteScreen, TheSwatchInUseIsRingedForEachTarget) {
    Context()->HandleUIMessage("Exit");
    Save().SetHairPaletteIndex(2);
    Save().SetBrowPaletteIndex(1);
    Context()->HandleUIMessage("ColorButton");
    const auto toggles = Context()->colorPicker->GetComponentsInChildren<engine::Toggle>(true);
    // Gives the index only when exactly one toggle is on. None gives -1 and two give -3, so a ring
    // left behind on the old swatch can't pass for a valid index.
    const auto ringed = [&] {
        int on = -1, count = 0;
        for (std::size_t i = 0; i < toggles.size(); ++i)
            if (toggles[i]->IsOn()) on = static_cast<int>(i), ++count;
        return count == 1 ? on : -1 - count;  // -1: none ringed
    };
    const auto* preview =
        Object("InGameCanvas/ColorPanel/ColorPicker/Preview")->GetComponent<engine::Image>();
    struct Case {
        const char* target;
        int swatch;
    };
    for (const auto& c : {Case{"Hair1", 2}, Case{"Eyebrow", 1}, Case{"Hair2", 2}}) {
        Context()->HandleUIMessage(c.target);
        EXPECT_EQ(ringed(), c.swatch) << c.target;
        EXPECT_EQ(preview->Color(), Parse(Palette(static_cast<std::size_t>(c.swatch)).ui_color)) << c.target;
    }
    EXPECT_EQ(Save().HairPaletteIndex(), 2);
    EXPECT_EQ(Save().BrowPaletteIndex(), 1);
    // A palette past the buttons rings none.
    Save().SetHairPaletteIndex(7);
    Context()->HandleUIMessage("Hair1");
    EXPECT_EQ(ringed(), -1);
}

TEST_F(PaletteScreen, TheTargetStartsAsHair1AndKeepsItsValueBetweenVisits) {
    EXPECT_EQ(Context()->currentColorTarget, ColorChangeTarget::Hair1);
    Context()->HandleUIMessage("Eyebrow");
    // An unknown message must leave the target as it was. Eyebrow is chosen first because, with
    // the target still at Hair1, a reset to the starting value would go unnoticed.
    Context()->HandleUIMessage("NoSuchTarget");
    EXPECT_EQ(Context()->currentColorTarget, ColorChangeTarget::Eyebrow);
    Context()->HandleUIMessage("Exit");
    Context()->HandleUIMessage("ColorButton");
    EXPECT_EQ(Context()->currentColorTarget, ColorChangeTarget::Eyebrow);
}

}  // namespace
