// Putting items on and taking them off: placement, the bare body parts, the
// lower-body textures, links, defaults and the failure texts.
#include <glm/gtc/quaternion.hpp>

#include "app/model/ModelFixture.h"

namespace modeltest {
namespace {

using engine::LogLevel;
using vestiqora::ModelHandler;

// Each test dresses one model through the fixture and then reads the result back from the scene,
// the materials, the save record and the error log.
class ModelItemsTest : public ModelFixture {};

struct Placement {
    int32_t id;
    const char* type;
    EquipPosition pos;
    const char* parent;  // path below the model, or "" for BG_Loc
    // True when the item must end at local scale 1, false when it must keep its world size. The
    // second case means 0.5 under the doubled Body and 1 under BG_Loc.
    bool unitScale;
};

TEST_F(ModelItemsTest, ObjectItemsHangUnderTheirAttachPointsAtTheOrigin) {
    // Without this frame the background row would log that its location can't be found, and the
    // empty-log check at the end would fail.
    host.RunFrame();  // the model starts and finds BG_Loc
    const Placement cases[] = {
        {34, "hair", EquipPosition::Hair, "Body/Hips/Neck/HeadBone/HairTarget", true},
        {11, "hat", EquipPosition::Hat, "Body/Hips/Neck/HeadBone/HairTarget", true},
        {101, "shirts", EquipPosition::UpperCloth, "Body", false},
        {160, "skirts", EquipPosition::MiddleCloth, "Body", false},
        {250, "socks", EquipPosition::LowerCloth, "Body", true},
        {300, "shoes", EquipPosition::Shoe, "Body/ShoeTarget", true},
        {12, "glasses", EquipPosition::Glasses, "BaseHead", true},
        {14, "earring", EquipPosition::Earring, "BaseHead", true},
        {400, "necklace", EquipPosition::Necklace, "Body", false},
        {500, "left_bracelet", EquipPosition::BraceletLeft, "Body/LeftHand", true},
        {600, "right_bracelet", EquipPosition::BraceletRight, "Body/RightHand", true},
        {4, "bg", EquipPosition::Background, "", false},
    };
    // The items pile up on the same model, so each row is also checked with the earlier ones
    // already attached.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        Wear(c.id, c.type);
        GameObject* item = At(c.pos);
        ASSERT_NE(item, nullptr);
        GameObject* parent = *c.parent ? Part(c.parent) : bgLoc;
        EXPECT_EQ(item->Parent(), parent);
        EXPECT_EQ(item->GetTransform().LocalPosition(), glm::vec3(0.0f));
        EXPECT_EQ(item->GetTransform().LocalRotation(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        // The body is scaled 2: an item keeping its world size has local scale 0.5 under it.
        const glm::vec3 worldKept = glm::vec3(1.0f) / (parent == Part("Body") ? 2.0f : 1.0f);
        // Shirts expect 0.5, because 0.5 under a body scaled 2 gives world size 1. Socks hang
        // under the same Body but expect 1, so they grow with it to world size 2.
        EXPECT_EQ(item->GetTransform().LocalScale(), c.unitScale ? glm::vec3(1.0f) : worldKept);
    }
    EXPECT_TRUE(log.Texts(LogLevel::Error).empty());
}

TEST_F(ModelItemsTest, HairAndHatSpringBonesGetTheBodyCollidersAndNoWind) {
    const std::vector<engine::Handle<vestiqora::PhysicalBoneCollider>> body{
        Part("Body/ColliderA")->GetComponent<vestiqora::PhysicalBoneCollider>(),
        Part("Body/ColliderB")->GetComponent<vestiqora::PhysicalBoneCollider>()};
    Wear(35, "hair");
    Wear(11, "hat");
    Wear(400, "necklace");
    for (auto pos : {EquipPosition::Hair, EquipPosition::Hat}) {
        auto* manager = At(pos)->GetComponent<vestiqora::PhysicalBoneManager>();
        EXPECT_FALSE(manager->receiveWind);
        // The whole list is compared, so the order matters (ColliderA before ColliderB) and a
        // collider added twice would fail.
        EXPECT_EQ(manager->globalColliders, body);
    }
    auto* necklace = At(EquipPosition::Necklace)->GetComponent<vestiqora::PhysicalBoneManager>();
    // The necklace has a bone manager too but keeps its wind and gets no colliders, which shows
    // that the special treatment is not given to every item with spring bones.
    EXPECT_TRUE(necklace->receiveWind);
    EXPECT_TRUE(necklace->globalColliders.empty());
}

// These kinds change the model instead of adding an object to it, so code that reads a position
// has to expect null even when such an item is worn.
TEST_F(ModelItemsTest, TextureColourPoseAndFaceItemsLeaveTheirPositionEmpty) {
    for (auto [id, type] : {std::pair{49, "underwear"},
                            {0, "skin"},
                            {8, "lips"},
                            {3, "facial"},
                            {0, "eyeball"},
                            {4, "animation"}})
        Wear(id, type);
    for (auto pos : {EquipPosition::UnderWear, EquipPosition::Skin, EquipPosition::Lips,
                     EquipPosition::Facial, EquipPosition::Eyeball, EquipPosition::Animation})
        EXPECT_EQ(At(pos), nullptr);
}

TEST_F(ModelItemsTest, RemovingAnObjectDestroysItAtTheEndOfTheFrameAndDoesNothingMore) {
    Wear(34, "hair");
    // The handle turns false once the object is gone, so it can still be tested after the frame in
    // which a raw pointer would be left dangling.
    engine::Handle<GameObject> hair = At(EquipPosition::Hair);
    save->SetEquipItem(-1, "hair");
    // The id is -1 and the record is already cleared, so the removal has to find the hair by its
    // type alone.
    handler->RemoveItem(-1, "hair");
    EXPECT_EQ(At(EquipPosition::Hair), nullptr);
    EXPECT_TRUE(hair);  // still there until the frame ends
    host.RunFrame();
    EXPECT_FALSE(hair);
    // A null object is accepted and must add nothing to the error log checked next.
    handler->DestroyObject(nullptr);
    EXPECT_TRUE(log.Texts(LogLevel::Error).empty());
}

TEST_F(ModelItemsTest, UpperClothHidesTheBodyFindsTheLaterNeckAndCarriesTheUnderwear) {
    // The underwear goes on first, so the shirt's own UpperBody material can get the texture only
    // if attaching the shirt copies what is already worn.
    Wear(49, "underwear");
    Wear(101, "shirts");
    GameObject* top = At(EquipPosition::UpperCloth);
    ASSERT_NE(top, nullptr);
    EXPECT_FALSE(Part("Body/UpperBody")->ActiveSelf());
    GameObject* laterNeck = top->Find("Collar/Head");
    EXPECT_EQ(handler->myNeckObject, laterNeck);
    // myNeckObject and the look-at head must name the same object inside the top, and both are
    // cleared together on removal because that object goes away with the top.
    EXPECT_EQ(handler->lookAtOuterNeck->head, laterNeck);
    EXPECT_EQ(MaterialOf(top, "UpperBody")->GetTexture("_Diffuse"),
              Tex("Item/Underwear/Tex_Underwear_Basic_01"));
    EXPECT_FLOAT_EQ(handler->headScale, 0.9f);
    EXPECT_EQ(laterNeck->GetTransform().LocalScale(), glm::vec3(0.9f));
    EXPECT_EQ(Part("Body/Hips/Neck/HeadBone")->GetTransform().LocalScale(), glm::vec3(0.9f));

    save->SetEquipItem(-1, "shirts");
    handler->RemoveItem(101, "shirts");
    EXPECT_TRUE(Part("Body/UpperBody")->ActiveSelf());
    EXPECT_EQ(handler->myNeckObject, nullptr);
    EXPECT_EQ(handler->lookAtOuterNeck->head, nullptr);
    EXPECT_FLOAT_EQ(handler->headScale, 0.9f);  // taking the top off keeps the head scale
}

// A top with no head object leaves both neck references null, yet its 0.9 scale must still reach
// the model's own head bone.
TEST_F(ModelItemsTest, UpperClothWithoutHeadScalesOnlyTheHead) {
    Wear(103, "shirts");
    EXPECT_EQ(handler->myNeckObject, nullptr);
    EXPECT_EQ(handler->lookAtOuterNeck->head, nullptr);
    EXPECT_EQ(Part("Body/Hips/Neck/HeadBone")->GetTransform().LocalScale(), glm::vec3(0.9f));
}

TEST_F(ModelItemsTest, SocksReplaceTheLegsAndCarryTheLowerBodyTexture) {
    const auto lower = Tex("Character/Tex_LowerUnderwear");
    Wear(250, "socks");
    GameObject* socks = At(EquipPosition::LowerCloth);
    EXPECT_FALSE(Part("Body/LowerBody")->ActiveSelf());
    EXPECT_EQ(MaterialOf(socks, "Mtl_BaseLowerBody")->GetTexture("_Diffuse"), lower);
    // Only the skin material of the socks takes the lower-body texture; the fabric material must
    // stay untouched.
    EXPECT_EQ(MaterialOf(socks, "Mtl_Sock")->GetTexture("_Diffuse"), nullptr);

    // Clearing the texture while the legs are hidden proves that removal writes it again, and does
    // not merely show legs that still had it.
    FirstMaterialOf(Part("Body/LowerBody"))->SetTexture("_Diffuse", nullptr);
    handler->RemoveItem(250, "socks");
    EXPECT_TRUE(Part("Body/LowerBody")->ActiveSelf());
    EXPECT_EQ(FirstMaterialOf(Part("Body/LowerBody"))->GetTexture("_Diffuse"), lower);
}

TEST_F(ModelItemsTest, OnlySkirtsWithATextureNameSwitchTheLowerBodyWhileWorn) {
    const auto lower = Tex("Character/Tex_LowerUnderwear");
    const auto naked = Tex("Character/Tex_LowerNaked");
    auto* legs = FirstMaterialOf(Part("Body/LowerBody"));
    for (int32_t plain : {159, 160}) {
        // The null texture acts as a marker: if putting a plain skirt on or taking it off wrote to
        // the legs, a texture would show up here.
        legs->SetTexture("_Diffuse", nullptr);
        Wear(plain, "skirts");
        EXPECT_EQ(handler->currentLowerUnderwear, lower);
        EXPECT_EQ(legs->GetTexture("_Diffuse"), nullptr);
        handler->RemoveItem(plain, "skirts");
        EXPECT_EQ(legs->GetTexture("_Diffuse"), nullptr);
    }
    Wear(158, "skirts");
    EXPECT_EQ(handler->currentLowerUnderwear, naked);
    EXPECT_EQ(legs->GetTexture("_Diffuse"), naked);
    Wear(250, "socks");  // socks under that skirt show the naked variant too
    EXPECT_EQ(MaterialOf(At(EquipPosition::LowerCloth), "Mtl_BaseLowerBody")->GetTexture("_Diffuse"), naked);
    // The socks come off while skirt 158 is still worn, so the return to the plain texture checked
    // below must come from removing the skirt.
    handler->RemoveItem(250, "socks");
    handler->RemoveItem(158, "skirts");
    EXPECT_EQ(handler->currentLowerUnderwear, lower);
    EXPECT_EQ(legs->GetTexture("_Diffuse"), lower);
}

// Starting the handler must not reset currentLowerUnderwear to the plain texture, or a skirt put
// on before the first frame would lose its effect.
TEST_F(ModelItemsTest, ASavedNakedSkirtStillHoldsAfterTheModelStarts) {
    Wear(158, "skirts");  // the saved outfit goes on before the model's first frame
    host.RunFrame();
    EXPECT_EQ(handler->currentLowerUnderwear, Tex("Character/Tex_LowerNaked"));
}

TEST_F(ModelItemsTest, ALinkedItemComesAndGoesWithItsItemWithoutBeingRecorded) {
    Wear(100, "shirts");
    GameObject* collar = At(EquipPosition::NeckKara);
    ASSERT_NE(collar, nullptr);
    EXPECT_EQ(collar->Name(), "NeckKara_Sailor_01");
    // The collar fills its position in the handler but not in the save record, so the two can
    // differ, and the record alone does not tell what is on the model.
    EXPECT_FALSE(save->IsEquipedPos(ToPos(EquipPosition::NeckKara)));

    engine::Handle<GameObject> collarHandle = collar;
    // Only the shirt is named, and its link must clear the collar's position as well. Both
    // positions read null at once, while the collar object lives until the frame ends.
    handler->RemoveItem(100, "shirts");
    EXPECT_EQ(At(EquipPosition::UpperCloth), nullptr);
    EXPECT_EQ(At(EquipPosition::NeckKara), nullptr);
    host.RunFrame();
    EXPECT_FALSE(collarHandle);
}

TEST_F(ModelItemsTest, AMinusTwoLinkHidesTheWornItemAndShowsItAgainInStep) {
    Wear(34, "hair");
    GameObject* hair = At(EquipPosition::Hair);
    Wear(10, "hat");
    EXPECT_FALSE(hair->ActiveSelf());
    EXPECT_EQ(At(EquipPosition::Hair), hair);  // hidden, not destroyed

    // Ten frames move the animations away from their start. Without them the two zeros below would
    // hold even if showing the hair again restarted nothing.
    host.RunFrames(10);
    handler->RemoveItem(10, "hat");
    EXPECT_TRUE(hair->ActiveSelf());
    EXPECT_FLOAT_EQ(AnimatorOf(hair)->NormalizedTime(), 0.0f);
    // The body restarts together with the hair; restarting only the hair would leave the two out
    // of step.
    EXPECT_FLOAT_EQ(AnimatorOf(handler->baseBody.Get())->NormalizedTime(), 0.0f);

    // A second pair, shirt 102 hiding the necklace, shows that the hiding is not tied to hats and
    // hair.
    Wear(400, "necklace");
    Wear(102, "shirts");
    EXPECT_FALSE(At(EquipPosition::Necklace)->ActiveSelf());
    handler->RemoveItem(102, "shirts");
    EXPECT_TRUE(At(EquipPosition::Necklace)->ActiveSelf());
}

TEST_F(ModelItemsTest, DefaultsRecordAndShowEveryDefaultPosition) {
    host.RunFrame();
    // The palette starts at 1 so that the 0 read after SetDefaultItem() proves a reset.
    save->SetHairPaletteIndex(1);
    handler->SetDefaultItem(13);
    handler->SetDefaultItem(29);
    // Neither call with a position may record anything, and the loop looks at every position below
    // Count, not just the two passed in.
    for (int32_t pos = 0; pos < ToPos(EquipPosition::Count); ++pos) EXPECT_FALSE(save->IsEquipedPos(pos));

    handler->SetDefaultItem();
    EXPECT_EQ(save->HairPaletteIndex(), 0);
    // Id 0 is a real item here (skin 0 has a colour, for example), so a 0 in the record must not
    // be read as an empty position; the tests clear one with -1.
    const std::pair<EquipPosition, int32_t> recorded[] = {
        {EquipPosition::Hair, 34},       {EquipPosition::MiddleCloth, 158},  {EquipPosition::Eyebrow, 7},
        {EquipPosition::Mascara, 268},   {EquipPosition::Eyeshadow, 0},      {EquipPosition::Cheek, 2},
        {EquipPosition::Lens, 41},       {EquipPosition::Lips, 8},           {EquipPosition::Tatoo, 6},
        {EquipPosition::Facial, 0},      {EquipPosition::Animation, 0},      {EquipPosition::UnderWear, 49},
        {EquipPosition::Skin, 0},        {EquipPosition::EyeshadowColor, 8}, {EquipPosition::Eyeball, 0},
        {EquipPosition::CheekColor, 20}, {EquipPosition::Background, 4}};
    for (const auto& [pos, id] : recorded)
        EXPECT_EQ(save->GetItemState(ToPos(pos))->equipItemID, id) << ToPos(pos);
    // The defaults leave LowerCloth out, so it must be neither recorded nor shown.
    EXPECT_FALSE(save->IsEquipedPos(ToPos(EquipPosition::LowerCloth)));
    EXPECT_EQ(At(EquipPosition::LowerCloth), nullptr);
    ASSERT_NE(At(EquipPosition::Hair), nullptr);
    ASSERT_NE(At(EquipPosition::MiddleCloth), nullptr);
    EXPECT_EQ(At(EquipPosition::Background)->Parent(), bgLoc);
    // Palette 0 coloured the new hair.
    EXPECT_EQ(FirstMaterialOf(At(EquipPosition::Hair))->GetColor("_Color"),
              *vestiqora::ParseHtmlColor("#603020"));
    EXPECT_EQ(FirstMaterialOf(Part("EyeBrow"))->GetTexture("_Diffuse"), Tex("Item/Makeup/Tex_Eyebrow_01"));
    EXPECT_TRUE(log.Texts(LogLevel::Error).empty());
}

// NeckKara is not in the record, so it has to come off through the link of shirt 100. The record
// itself must survive, as the hair check shows, so RemoveAll can't be used to clear a saved
// outfit.
TEST_F(ModelItemsTest, RemoveAllTakesOffWhatTheOutfitRecordsAndLeavesTheRecord) {
    Wear(34, "hair");
    Wear(100, "shirts");
    Wear(300, "shoes");
    handler->RemoveAll();
    for (auto pos :
         {EquipPosition::Hair, EquipPosition::UpperCloth, EquipPosition::NeckKara, EquipPosition::Shoe})
        EXPECT_EQ(At(pos), nullptr);
    EXPECT_TRUE(save->IsEquipedPos(ToPos(EquipPosition::Hair)));
    EXPECT_FLOAT_EQ(handler->shoesAngle, 0.0f);
}

TEST_F(ModelItemsTest, DestroyingTheModelTakesTheBackgroundOffToo) {
    host.RunFrame();
    Wear(4, "bg");
    engine::Handle<GameObject> background = At(EquipPosition::Background);
    // The background hangs under BG_Loc and not under the model, so destroying the model's own
    // objects would not reach it; the handler has to take it off as it goes.
    host.Destroy(model);
    host.RunFrame();
    EXPECT_FALSE(background);
    EXPECT_EQ(bgLoc->ChildCount(), 0u);
}

TEST(ModelDefaultCategory, AlwaysWornKindsAreTheMakeupFaceBodyAndEyeKinds) {
    engine::LogCapture log;
    // Hair and bg are false although SetDefaultItem() gives both a default item: having a default
    // is not the same as belonging to an always-worn kind.
    const std::pair<const char*, bool> cases[] = {
        {"eyebrow", true},   {"mascara", true},     {"eyeshadow", true},  {"cheek", true},
        {"lens", true},      {"lips", true},        {"tatoo", true},      {"facial", true},
        {"animation", true}, {"underwear", true},   {"skin", true},       {"eyeshadow_color", true},
        {"eyeball", true},   {"cheek_color", true}, {"neck_kara", false}, {"hair", false},
        {"bg", false},       {"shirts", false},     {"hat", false},       {"ring", false}};
    for (const auto& [type, expected] : cases)
        EXPECT_EQ(ModelHandler::bHasDefaultItemCategory(type), expected) << type;
}

TEST_F(ModelItemsTest, ShoesBlendEveryAnimatorAndTakingThemOffFlattensAll) {
    Wear(34, "hair");
    Wear(300, "shoes");
    // The hair went on before the shoes, so the blend must also reach animators that were already
    // there.
    for (auto* animator : Animators()) EXPECT_FLOAT_EQ(animator->GetFloat("Blend"), 0.7f);
    handler->RemoveItem(300, "shoes");
    // The body and the hair are left. The shoes no longer count, although no frame has run since
    // they were taken off.
    EXPECT_EQ(Animators().size(), 2u);
    for (auto* animator : Animators()) EXPECT_FLOAT_EQ(animator->GetFloat("Blend"), 0.0f);
}

TEST_F(ModelItemsTest, EveryObjectItemRestartsTheBodyAndTheWornObjectsFromTheFirstFrame) {
    Wear(34, "hair");
    host.RunFrames(12);
    // These two checks make sure that time and pose have really moved on, since the zeros expected
    // after the glasses would otherwise prove nothing.
    ASSERT_GT(AnimatorOf(handler->baseBody.Get())->NormalizedTime(), 0.1f);
    ASSERT_GT(Part("Body/Marker")->GetTransform().LocalPosition().y, 0.1f);
    Wear(12, "glasses");
    for (auto* animator : Animators()) {
        EXPECT_EQ(animator->CurrentState(), ModelHandler::kInitialAnimation);
        EXPECT_FLOAT_EQ(animator->NormalizedTime(), 0.0f);
        // No frame runs between Wear and this check, so the restart has to apply the first pose at
        // once and not just rewind the time.
        EXPECT_FLOAT_EQ(animator->GetGameObject().Find("Marker")->GetTransform().LocalPosition().y, 0.0f);
    }
    // Body, hair and glasses; a smaller count would mean that the loop above had skipped one of
    // them.
    EXPECT_EQ(Animators().size(), 3u);
}

TEST_F(ModelItemsTest, ANewObjectGetsTheSavedSkinColour) {
    // The skin is set before the shirt exists, so the shirt's skin material must be coloured while
    // it is being attached.
    Wear(0, "skin");
    Wear(101, "shirts");
    const glm::vec4 skin = *vestiqora::ParseHtmlColor("#FFE0D0");
    EXPECT_EQ(MaterialOf(At(EquipPosition::UpperCloth), "UpperBody")->GetColor("_Color"), skin);
}

TEST_F(ModelItemsTest, LipsGetBothTheirTextureAndTheirColour) {
    Wear(8, "lips");
    auto* mouth = MaterialOf(Part("BaseHead"), "Mtl_Mouse01");
    EXPECT_EQ(mouth->GetTexture("_MakeupTex"), Tex("Item/Makeup/Tex_Lips_01"));
    EXPECT_EQ(mouth->GetColor("_makeupColor"), *vestiqora::ParseHtmlColor("#C04050"));
}

// Colour items carry their colour in the record and have no resource, so
// the types without a resource folder ("eyeshadow_color", "cheek_color")
// are put on without looking for one.
TEST_F(ModelItemsTest, ColourItemsSetTheirColourWithoutAResourceFolder) {
    struct Case {
        int32_t id;
        const char* type;
        const char* part;
        const char* material;
        const char* property;
        const char* color;
    };
    for (const Case& c : {Case{0, "skin", "BaseHead", "Mtl_Face01", "_Color", "#FFE0D0"},
                          Case{8, "eyeshadow_color", "Eye", "Mtl_EyeShape01", "_makeupColor", "#804060"},
                          Case{20, "cheek_color", "BaseHead", "Mtl_Face01", "_CheekColor", "#FFAAAA"}}) {
        handler->AttachItem(c.id, c.type);
        EXPECT_EQ(MaterialOf(Part(c.part), c.material)->GetColor(c.property),
                  *vestiqora::ParseHtmlColor(c.color))
            << c.type;
    }
    // A lookup for a type without a folder logs an error, as the ring test shows, so an empty log
    // proves that none was made.
    EXPECT_TRUE(log.Texts(LogLevel::Error).empty());
}

// ---- bad input -------------------------------------------------------------

TEST_F(ModelItemsTest, AMissingTemplateLogsTwoLinesAndSkipsTheLinkAndTheRest) {
    Wear(34, "hair");
    GameObject* hair = At(EquipPosition::Hair);
    // The item's record stays and only its template goes, so the failure comes when the object is
    // created, not when the item is looked up.
    builders.erase("Item/Accesary/Glasses_Ghost_01");
    handler->AttachItem(13, "glasses");
    // The texts are compared whole and in order, so a change of wording or one extra line fails
    // here.
    EXPECT_EQ(log.Texts(LogLevel::Error),
              (std::vector<std::string>{"Resource with path : Item/Accesary/Glasses_Ghost_01is null",
                                        "Attach item failed with id :13 type : glasses"}));
    EXPECT_EQ(At(EquipPosition::Glasses), nullptr);
    EXPECT_EQ(At(EquipPosition::Hair), hair);  // its link to hair 35 was not followed
}

TEST_F(ModelItemsTest, AColourThatDoesNotParseIsLoggedAndNothingIsColoured) {
    auto* face = MaterialOf(Part("BaseHead"), "Mtl_Face01");
    const glm::vec4 before = face->GetColor("_Color");
    // This colour can't be parsed, so exactly one line is logged and the face must keep the colour
    // read above, with no fallback written.
    handler->AttachItem(1, "skin");
    EXPECT_EQ(log.Texts(LogLevel::Error), std::vector<std::string>{"Color Parsing Error : bogus"});
    EXPECT_EQ(face->GetColor("_Color"), before);
    handler->AttachItem(9, "lips");  // the texture still goes on
    EXPECT_EQ(MaterialOf(Part("BaseHead"), "Mtl_Mouse01")->GetTexture("_MakeupTex"),
              Tex("Item/Makeup/Tex_Lips_01"));
    // HasColor is false only if the property was never set, a stricter check than comparing it
    // with some default colour.
    EXPECT_FALSE(MaterialOf(Part("BaseHead"), "Mtl_Mouse01")->HasColor("_makeupColor"));
}

TEST_F(ModelItemsTest, MissingRecordsTexturesAndPositionsChangeNothing) {
    auto* upper = FirstMaterialOf(Part("Body/UpperBody"));
    handler->AttachItem(999, "hair");
    handler->AttachItem(999, "underwear");
    handler->AttachItem(50, "underwear");  // its texture does not exist
    handler->AttachItem(99, "facial");
    handler->AttachItem(99, "eyeball");
    // Unknown ids and a missing texture pass silently. This has to be checked before the ring
    // below, which does log.
    EXPECT_TRUE(log.Texts(LogLevel::Error).empty());
    EXPECT_EQ(upper->GetTexture("_Diffuse"), nullptr);
    for (int32_t pos = 0; pos < ToPos(EquipPosition::Count); ++pos)
        EXPECT_EQ(handler->GetCurrentItem(pos), nullptr);
    for (int shape = 0; shape < kFaceShapes; ++shape)
        EXPECT_EQ(Part("BaseHead")->GetComponent<engine::SkinnedMeshRenderer>()->GetBlendShapeWeight(shape),
                  0.0f);

    handler->AttachItem(700, "ring");
    // A ring has neither a folder nor a position. The missing folder alone would not stop it, as
    // the bag test shows; the missing position does, and no ring object may be left in the scene.
    EXPECT_EQ(log.Texts(LogLevel::Error),
              (std::vector<std::string>{"ItemType Path is not defined : ring",
                                        "ItemType To Pos asked wrong type : ring"}));
    EXPECT_EQ(host.Find("Ring_Gold_01"), nullptr);
}

TEST_F(ModelItemsTest, ATypeWithoutAFolderIsLookedForDirectlyUnderItem) {
    handler->AttachItem(701, "bag");
    EXPECT_EQ(log.Texts(LogLevel::Error), std::vector<std::string>{"ItemType Path is not defined : bag"});
    ASSERT_NE(At(EquipPosition::Bag), nullptr);
    EXPECT_EQ(At(EquipPosition::Bag)->Parent(), Part("Body"));
}

// No frame has run, so the handler has not found BG_Loc yet. It logs that once, looks for the
// place itself and still attaches the item.
TEST_F(ModelItemsTest, ABackgroundBeforeTheFirstFrameLogsAndFindsBGLocItself) {
    Wear(4, "bg");
    EXPECT_EQ(log.Texts(LogLevel::Error), std::vector<std::string>{"can't find background location!"});
    EXPECT_EQ(At(EquipPosition::Background)->Parent(), bgLoc);
}

TEST_F(ModelItemsTest, ATextureKindWithNoPositionLogsBothErrors) {
    handler->AttachItem(70, "ear");
    // The failed position lookup does not end the call: it carries on with the type None, which
    // ApplyTexture then reports as the second error.
    EXPECT_EQ(log.Texts(LogLevel::Error),
              (std::vector<std::string>{"ItemType To Pos asked wrong type : ear",
                                        "ApplyTexture with unknwon type : None"}));
}

}  // namespace
}  // namespace modeltest
