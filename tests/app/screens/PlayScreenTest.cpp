/*
 * Plays through the dressing room by category messages, item clicks and popups, and compares the
 * model, the outfit in memory, the stored outfit and the item buttons. Opening a category builds
 * its buttons and frames the worn item; clicking another item then wears it and moves the frame.
 * The stored copy can lag behind, since putting an item on writes it while taking a hat off
 * doesn't. Button pointers belong to the list that is open, so tests fetch them after the category
 * is chosen.
 */
#include <gtest/gtest.h>

#include "app/model/MaterialLookup.h"
#include "app/screens/Play.h"
#include "app/screens/ScreenFixture.h"
#include "engine/render/Material.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/SpriteAtlas.h"
#include "engine/ui/Toggle.h"

namespace {

using engine::LogCapture;
using testsupport::ScreenFixture;
using vestiqora::EquipPosition;
using vestiqora::StyleDB;

class PlayScreen : public ScreenFixture {
protected:
    void SetUp() override { EnterPlay(); }

    // Reads the model and not the outfit, so the two can be told apart while make-up mode shows a
    // different hair from the saved one. Empty when nothing is in that position.
    std::string WornObjectName(EquipPosition pos) const {
        auto* item = Model().GetCurrentItem(vestiqora::ToPos(pos));
        return item ? item->Name() : std::string();
    }
};

TEST_F(PlayScreen, TheRoomOpensTheClothsOnTheHairList) {
    auto* context = Context();
    // The fatal size check comes before front() and the fixed indices: 0 is hair and 1 is
    // underwear in this main category.
    ASSERT_EQ(context->Dressing().subCategoryButtons.size(), 7u);
    EXPECT_EQ(context->Dressing().itemCategoryFilter, "hair");
    auto* first = context->Dressing().subCategoryButtons.front().Get();
    EXPECT_TRUE(first->GetComponent<engine::Toggle>()->IsOn());
    EXPECT_EQ(first->GetComponent<engine::Image>()->SpriteName(), StyleDB::GetCategory("hair")->select_img);
    EXPECT_EQ(context->Dressing().subCategoryButtons[1]->GetComponent<engine::Image>()->SpriteName(),
              StyleDB::GetCategory("underwear")->deselet_img);
    EXPECT_EQ(ItemButtons().size(), StyleDB::GetItemDBList("hair")->size());
    // The first-run outfit has no hair: nothing is marked.
    EXPECT_EQ(context->Dressing().prevTarget.Get(), nullptr);
    for (auto* button : ItemButtons()) {
        EXPECT_EQ(FrameOf(button), "Img_UI_Backboard01");
        EXPECT_FALSE(button->Child(1)->ActiveSelf()) << "the badge is always hidden";
    }
    EXPECT_EQ(Model().headScale, 0.9f);
}

TEST_F(PlayScreen, ASubCategoryToggleOpensItsListAndMarksTheWornItem) {
    auto* skirts = Context()->Dressing().subCategoryButtons[3]->GetComponent<engine::Toggle>();
    skirts->Click();
    EXPECT_EQ(Context()->Dressing().itemCategoryFilter, "skirts");
    EXPECT_EQ(skirts->GetComponent<engine::Image>()->SpriteName(),
              StyleDB::GetCategory("skirts")->select_img);
    EXPECT_EQ(Context()->Dressing().subCategoryButtons[0]->GetComponent<engine::Image>()->SpriteName(),
              StyleDB::GetCategory("hair")->deselet_img);
    auto* worn = ItemButton(158);
    ASSERT_NE(worn, nullptr);
    EXPECT_EQ(Context()->Dressing().prevTarget.Get(), worn);
    EXPECT_EQ(FrameOf(worn), "Img_UI_Backboard02");
}

TEST_F(PlayScreen, ClickingTheWornLipstickChangesNothingButClearsTheFrame) {
    Context()->HandleSubCategory("lips");
    auto* lipstick = ItemButton(WornId(EquipPosition::Lips));
    ASSERT_NE(lipstick, nullptr);
    ASSERT_EQ(FrameOf(lipstick), "Img_UI_Backboard02");
    // Copies of both the outfit in memory and the stored one are kept, because a click on the worn
    // lipstick doesn't take it off: neither may change, though the frame goes.
    const auto before = *Save().CurrentContext();
    const auto stored = StoredOutfit();

    Click(lipstick);
    EXPECT_EQ(*Save().CurrentContext(), before);
    EXPECT_EQ(StoredOutfit(), stored);
    EXPECT_TRUE(Sound(vestiqora::SoundCase::Select).IsPlaying());
    EXPECT_EQ(FrameOf(lipstick), "Img_UI_Backboard01");
    EXPECT_EQ(Context()->Dressing().prevTarget.Get(), lipstick);
    Click(lipstick);  // the marked button again: still cleared
    EXPECT_EQ(FrameOf(lipstick), "Img_UI_Backboard01");
    EXPECT_EQ(Context()->Dressing().prevTarget.Get(), lipstick);
}

TEST_F(PlayScreen, ClickingAnotherItemMovesTheFrameAndWearsIt) {
    Context()->HandleSubCategory("lips");
    auto* worn = ItemButton(WornId(EquipPosition::Lips));
    auto* other = ItemButton(80);
    ASSERT_NE(other, nullptr);
    // Wearing 80 takes the frame off the old button and stores the outfit at once. Both button
    // pointers are used after the click, so the test relies on a click not rebuilding the list.
    Click(other);
    EXPECT_EQ(WornId(EquipPosition::Lips), 80);
    EXPECT_EQ(FrameOf(worn), "Img_UI_Backboard01");
    EXPECT_EQ(FrameOf(other), "Img_UI_Backboard02");
    EXPECT_EQ(StoredOutfit()->GetItemState(vestiqora::ToPos(EquipPosition::Lips))->equipItemID, 80);
}

TEST_F(PlayScreen, ClickingTheWornHatTakesItOffWithoutWritingTheFile) {
    Context()->HandleSubCategory("hat");
    Click(ItemButton(109));
    ASSERT_EQ(WornId(EquipPosition::Hat), 109);
    ASSERT_EQ(StoredOutfit()->GetItemState(vestiqora::ToPos(EquipPosition::Hat))->equipItemID, 109);

    // The first click put the hat on and stored 109. This one sets the position to -1 in memory
    // and takes the hat off the model, while the stored outfit still says 109.
    Click(ItemButton(109));
    host->RunFrame();
    EXPECT_EQ(WornId(EquipPosition::Hat), -1);
    EXPECT_EQ(Model().currentHat(), nullptr);
    EXPECT_EQ(StoredOutfit()->GetItemState(vestiqora::ToPos(EquipPosition::Hat))->equipItemID, 109)
        << "the file catches up with the next save";
}

// One run of clicks and the outfit it must end in. The clicks are applied in order, and -1 in
// upper or middle means nothing is worn there; upperType counts only when upper isn't -1.
struct OnePieceCase {
    const char* name;
    std::vector<std::pair<int32_t, const char*>> clicks;  // after the default outfit (skirt 158)
    int32_t upper;
    const char* upperType;
    int32_t middle;
};

class OnePieceRule : public PlayScreen, public ::testing::WithParamInterface<OnePieceCase> {};

TEST_P(OnePieceRule, AOnePieceAndASkirtAreNeverWornTogether) {
    ASSERT_EQ(WornId(EquipPosition::MiddleCloth), 158);
    for (const auto& [id, type] : GetParam().clicks) Context()->ItemButtonClicked(id, type);
    host->RunFrame();
    const auto* upper = Save().GetItemState(vestiqora::ToPos(EquipPosition::UpperCloth));
    EXPECT_EQ(upper->equipItemID, GetParam().upper);
    if (GetParam().upper != -1) {
        EXPECT_EQ(upper->equipItemType, GetParam().upperType);
    }
    EXPECT_EQ(WornId(EquipPosition::MiddleCloth), GetParam().middle);
    EXPECT_EQ(Model().currentMiddleCloth() != nullptr, GetParam().middle != -1);
    // Each case ends by putting an item on, which writes the outfit, so the stored copy has to
    // equal the one in memory.
    EXPECT_EQ(*StoredOutfit(), *Save().CurrentContext());
}

// In ShirtReplacesTheOnePiece, 200 first removes skirt 158, then shirt 100 takes over the upper
// position; the skirt doesn't come back, so middle ends at -1. The first field becomes part of the
// test's name, so it has to be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Outfits, OnePieceRule,
    ::testing::Values(
        OnePieceCase{"OnePieceTakesTheSkirtOff", {{200, "onepiece"}}, 200, "onepiece", -1},
        OnePieceCase{"SkirtTakesTheOnePieceOff", {{200, "onepiece"}, {151, "skirts"}}, -1, "", 151},
        OnePieceCase{"ShirtReplacesTheOnePiece", {{200, "onepiece"}, {100, "shirts"}}, 100, "shirts", -1},
        OnePieceCase{"SkirtKeepsAShirt", {{100, "shirts"}, {151, "skirts"}}, 100, "shirts", 151}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(PlayScreen, MakeUpTwiceKeepsTheMakeUpHairAndPropsRestoresItOnce) {
    Context()->ItemButtonClicked(32, "hair");
    ASSERT_EQ(WornObjectName(EquipPosition::Hair), "Hair_Ponytail_01");
    Context()->HandleMainCategory("makeup");
    EXPECT_EQ(WornObjectName(EquipPosition::Hair), "Hair_Bun_01");
    // Entering make-up again while the mode is on must not bring the old hair back. The outfit
    // keeps id 32 meanwhile, and leaving for props puts its object, the ponytail, on the model
    // again and clears the flag.
    Context()->HandleMainCategory("makeup");
    EXPECT_EQ(WornObjectName(EquipPosition::Hair), "Hair_Bun_01") << "no restore between the two";
    EXPECT_TRUE(Context()->Dressing().isExitFromMakeUpMode);
    EXPECT_EQ(Context()->Dressing().subCategoryButtons.size(), 10u);
    EXPECT_EQ(Context()->Dressing().itemCategoryFilter, "skin");

    Context()->HandleMainCategory("props");
    EXPECT_EQ(WornObjectName(EquipPosition::Hair), "Hair_Ponytail_01");
    EXPECT_FALSE(Context()->Dressing().isExitFromMakeUpMode);
    EXPECT_EQ(WornId(EquipPosition::Hair), 32) << "make-up mode never touches the outfit";
    Context()->HandleMainCategory("facial");
    EXPECT_EQ(WornObjectName(EquipPosition::Hair), "Hair_Ponytail_01");
}

TEST_F(PlayScreen, AClosedItemPanelStaysClosedAcrossAVisit) {
    Context()->HandleUIMessage("ItemListToggle");
    EXPECT_FALSE(Shown("InGameCanvas/InGameSubPanel"));
    EXPECT_EQ(Object("InGameCanvas/BannerArea")->GetComponent<engine::LayoutElement>()->flexibleHeight,
              0.15f);
    EXPECT_TRUE(Model().isHideMainMenu);

    Context()->HandleUIMessage("SystemButton");
    EXPECT_EQ(CurrentScreen(), "SystemPopup");
    EXPECT_FALSE(Shown("InGameCanvas/ItemListToggle2"));
    EXPECT_TRUE(Shown("InGameCanvas")) << "the other screens open over the room";
    Context()->HandleUIMessage("Exit");
    EXPECT_FALSE(Shown("InGameCanvas/InGameSubPanel"));
    EXPECT_TRUE(Shown("InGameCanvas/ItemListToggle"));
    EXPECT_FALSE(Shown("InGameCanvas/ItemListToggle2"));

    // The same message opens the closed panel: the banner's flexible height goes from 0.15 to 0.2
    // and the main menu flag clears.
    Context()->HandleUIMessage("ItemListToggle");
    EXPECT_TRUE(Shown("InGameCanvas/InGameSubPanel"));
    EXPECT_EQ(Object("InGameCanvas/BannerArea")->GetComponent<engine::LayoutElement>()->flexibleHeight, 0.2f);
    EXPECT_FALSE(Model().isHideMainMenu);
}

// The expected count is a function and not a number, so the style tables are read while the test
// runs and not when the cases are registered. Lambdas without captures convert to this pointer
// type.
struct ListCase {
    const char* category;
    std::size_t (*count)();
    bool secondAtlas;
};

class ItemList : public PlayScreen, public ::testing::WithParamInterface<ListCase> {};

TEST_P(ItemList, TagsEveryButtonAndTakesIconsFromTheRightAtlas) {
    Context()->HandleSubCategory(GetParam().category);
    const auto buttons = ItemButtons();
    EXPECT_EQ(buttons.size(), GetParam().count());
    const auto& atlas = GetParam().secondAtlas ? Context()->iconAtlas2 : Context()->iconAtlas;
    for (auto* button : buttons) {
        EXPECT_EQ(button->GetComponent<StyleDB>()->itemType, GetParam().category);
        const auto* icon = button->GetComponent<engine::Image>();
        EXPECT_EQ(icon->Atlas(), atlas) << button->GetComponent<StyleDB>()->itemIndex;
        EXPECT_NE(icon->GetSprite(), nullptr) << icon->SpriteName();
        EXPECT_EQ(button->Parent(), Context()->itemButtonContent.Get());
    }
}

// Counts the rows whose type matches, since a table can hold other types that the list skips. The
// table pointer isn't checked, so the name must be one that exists.
std::size_t CountOfType(const char* table, const char* type) {
    const auto* list = StyleDB::GetItemDBList(table);
    return static_cast<std::size_t>(std::ranges::count(*list, std::string(type), &vestiqora::ItemDB::type));
}

INSTANTIATE_TEST_SUITE_P(
    Categories, ItemList,
    ::testing::Values(ListCase{"eyeball", [] { return StyleDB::Eyeballs()->size(); }, true},
                      ListCase{"facial", [] { return StyleDB::Expressions()->size(); }, true},
                      ListCase{"lips", [] { return CountOfType("lips", "lips"); }, false},
                      ListCase{"eyebrow", [] { return CountOfType("eyebrow", "eyebrow"); }, true},
                      ListCase{"hat", [] { return CountOfType("hat", "hat"); }, false}),
    [](const auto& testCase) { return std::string(testCase.param.category); });

TEST_F(PlayScreen, ItemsOfOtherTypesInTheSameTableAreSkippedAndTheOldListGoes) {
    // The handles are copied because HandleSubCategory replaces the list. Removal has two steps:
    // the old buttons lose their parent during the call, so they no longer count as children of
    // the list, and their handles turn false after the next frame.
    std::vector<engine::Handle<engine::GameObject>> old(Context()->Dressing().itemButtons);
    LogCapture log;
    Context()->HandleSubCategory("glasses");
    EXPECT_TRUE(log.Contains("SubCategory Changed To :glasses"));
    EXPECT_TRUE(log.Contains("Pass to Make Item Button : hat , 100"));
    EXPECT_EQ(Context()->Dressing().prevTarget.Get(), nullptr) << "no glasses worn";
    for (const auto& button : old) EXPECT_EQ(button->Parent(), nullptr) << "taken out of the list at once";
    host->RunFrame();
    for (const auto& button : old) EXPECT_FALSE(button);
}

TEST_F(PlayScreen, RemoveAllAsksAndOkPutsTheDefaultOutfitBack) {
    Context()->ItemButtonClicked(109, "hat");
    Context()->HandleUIMessage("RemoveAll");
    ASSERT_EQ(CurrentScreen(), "NotifyPopup");
    EXPECT_EQ(Object("InGameCanvas/NotifyPopup/Message")->GetComponent<engine::Text>()->GetText(),
              StyleDB::GetStringByIndex(37));
    Context()->HandleUIMessage("NotifyOk");
    EXPECT_EQ(CurrentScreen(), "Play");
    EXPECT_EQ(WornId(EquipPosition::Hat), -1);
    EXPECT_EQ(WornId(EquipPosition::MiddleCloth), 158);
    EXPECT_EQ(WornId(EquipPosition::Lips), 8);
}

TEST_F(PlayScreen, AfterRemoveAllTheMarkedHairButtonIsTheWornHair) {
    ASSERT_EQ(Context()->Dressing().itemCategoryFilter, "hair");
    Click(ItemButton(32));
    ASSERT_EQ(FrameOf(ItemButton(32)), "Img_UI_Backboard02");
    Context()->HandleUIMessage("RemoveAll");
    Context()->HandleUIMessage("NotifyOk");
    // The first-run outfit has no hair but the reset one does. The two checks keep the loop
    // meaningful: with no worn hair there is no button to mark, and with 32 a frame that never
    // moved would pass.
    const int32_t worn = WornId(EquipPosition::Hair);
    ASSERT_NE(worn, -1) << "the default outfit puts a hair on";
    ASSERT_NE(worn, 32);
    for (auto* button : ItemButtons()) {
        const bool isWorn = button == ItemButton(worn);
        EXPECT_EQ(FrameOf(button), isWorn ? "Img_UI_Backboard02" : "Img_UI_Backboard01") << button->Name();
    }
    EXPECT_EQ(Context()->Dressing().prevTarget.Get(), ItemButton(worn));
}

TEST_F(PlayScreen, RemoveAllAnsweredNoKeepsTheOutfit) {
    Context()->ItemButtonClicked(109, "hat");
    Context()->HandleUIMessage("RemoveAll");
    Context()->HandleUIMessage("NotifyNo");
    EXPECT_EQ(CurrentScreen(), "Play");
    EXPECT_EQ(WornId(EquipPosition::Hat), 109);
}

TEST_F(PlayScreen, EffectsOffSilenceTheEffectsAndTheMusicIsNeverAnEffect) {
    // The sound may still be playing from earlier, so it is stopped first; the check after the
    // category change then tells whether that change started it.
    Sound(vestiqora::SoundCase::Select).Stop();
    Save().SetIsEffectPlay(false);
    Context()->HandleMainCategory("props");
    EXPECT_FALSE(Sound(vestiqora::SoundCase::Select).IsPlaying());
    Save().SetIsEffectPlay(true);
    // The music is switched off first, so a PlayEffect that accepted BGM would show up as playing.
    // Effects are on again by then, so the refusal can't come from that setting.
    Context()->BgmSetting(false);
    Context()->PlayEffect(vestiqora::SoundCase::BGM);
    EXPECT_FALSE(Sound(vestiqora::SoundCase::BGM).IsPlaying());
    Context()->PlayEffect(vestiqora::SoundCase::GetItem);
    EXPECT_TRUE(Sound(vestiqora::SoundCase::GetItem).IsPlaying());
}

TEST_F(PlayScreen, AHairPaletteIndexThatNamesNoPaletteKeepsTheTemplateColours) {
    Context()->ItemButtonClicked(32, "hair");
    Save().SetHairPaletteIndex(99);
    LogCapture log;
    // InitItems runs with index 99 saved and must log the failed lookup and still leave a hair on.
    // That hair is fetched after the call, so it is the object InitItems left in place.
    Context()->InitItems();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "No hair palette with index 99"));
    auto* hair = Model().currentHair();
    ASSERT_NE(hair, nullptr);
    const auto* record = StyleDB::GetItemDB(WornId(EquipPosition::Hair), "hair");
    auto hairTemplate =
        store.LoadTemplate(vestiqora::ModelHandler::LoadItemPath(*record) + record->prefab_name);
    ASSERT_TRUE(hairTemplate);
    EXPECT_EQ(vestiqora::FirstMaterial(hair)->GetColor("_Color"),
              vestiqora::FirstMaterial(hairTemplate.get())->GetColor("_Color"));
}

}  // namespace
