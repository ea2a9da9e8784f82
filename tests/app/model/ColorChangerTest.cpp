// Colours and textures written into the model's named materials.
#include "app/model/ModelFixture.h"

namespace modeltest {
namespace {

using engine::LogLevel;
using vestiqora::ColorChanger;

class ColorChangerTest : public ModelFixture {
protected:
    // Looks the component up at each call; the model has to carry one, since the result is
    // dereferenced directly.
    ColorChanger& Colors() const { return *model->GetComponent<ColorChanger>(); }

    // Every (object, material) whose "_Color" equals colour.
    int CountColoured(const glm::vec4& color) const {
        int count = 0;
        // Walks the whole tree with its own stack instead of recursion, starting at the model
        // itself.
        std::vector<GameObject*> objects{model};
        while (!objects.empty()) {
            GameObject* object = objects.back();
            objects.pop_back();
            // Children are pushed whether or not they are active, so a body part hidden under
            // clothes still counts.
            for (std::size_t i = 0; i < object->ChildCount(); ++i) objects.push_back(object->Child(i));
            // Each material adds 1 when all four channels are exactly equal. That works because
            // the tests look for the very value they wrote. An object without a mesh renderer adds
            // nothing.
            if (auto* renderer = object->GetComponent<engine::MeshRenderer>())
                for (const auto& material : renderer->materials)
                    count += material->GetColor("_Color") == color;
        }
        return count;
    }
};

TEST_F(ColorChangerTest, SkinColoursFiveMaterialsBareAndSevenWithATopAndSocks) {
    const glm::vec4 skin{0.9f, 0.8f, 0.7f, 1.0f};
    Colors().ApplyColor(ToPos(EquipPosition::Skin), skin);
    // The five are the lower body, the upper body, the eye, and the face and mouth materials of
    // the head.
    EXPECT_EQ(CountColoured(skin), 5);
    for (const char* part : {"Body/LowerBody", "Body/UpperBody", "Eye"})
        EXPECT_EQ(FirstMaterialOf(Part(part))->GetColor("_Color"), skin) << part;
    EXPECT_EQ(MaterialOf(Part("BaseHead"), "Mtl_Face01")->GetColor("_Color"), skin);
    EXPECT_EQ(MaterialOf(Part("BaseHead"), "Mtl_Mouse01")->GetColor("_Color"), skin);

    Wear(101, "shirts");
    Wear(250, "socks");
    // A new colour, so that materials still holding the first one are not counted.
    const glm::vec4 darker{0.6f, 0.5f, 0.4f, 1.0f};
    Colors().ApplyColor(ToPos(EquipPosition::Skin), darker);
    // The five from before plus the skin shown by the top and by the socks: 5 + 2 = 7. The upper
    // body is among them although the top hides it.
    EXPECT_EQ(CountColoured(darker), 7);
    EXPECT_EQ(MaterialOf(At(EquipPosition::UpperCloth), "UpperBody")->GetColor("_Color"), darker);
    EXPECT_EQ(MaterialOf(At(EquipPosition::LowerCloth), "Mtl_BaseLowerBody")->GetColor("_Color"), darker);
}

TEST_F(ColorChangerTest, ColourPositionsReachTheirProperties) {
    // Four different channel values, so that a swapped or dropped channel would show.
    const glm::vec4 c{0.1f, 0.2f, 0.3f, 0.4f};
    // One colour can serve all three positions, because the checks tell the results apart by
    // material and property.
    for (auto pos : {EquipPosition::CheekColor, EquipPosition::Lips, EquipPosition::EyeshadowColor})
        Colors().ApplyColor(ToPos(pos), c);
    auto* eye = FirstMaterialOf(Part("Eye"));
    auto* face = MaterialOf(Part("BaseHead"), "Mtl_Face01");
    auto* mouth = MaterialOf(Part("BaseHead"), "Mtl_Mouse01");
    EXPECT_EQ(eye->GetColor("_CheekColor"), c);
    EXPECT_EQ(face->GetColor("_CheekColor"), c);
    EXPECT_EQ(mouth->GetColor("_CheekColor"), c);
    EXPECT_EQ(mouth->GetColor("_makeupColor"), c);
    EXPECT_EQ(eye->GetColor("_makeupColor"), c);
    // Lips and eyeshadow must leave the face material alone, so it never receives this property.
    EXPECT_FALSE(face->HasColor("_makeupColor"));
    Colors().ApplyColor(ToPos(EquipPosition::Hair), c);  // no row: nothing
    // CountColoured looks only at "_Color"; the same colour written to the other properties above
    // does not count.
    EXPECT_EQ(CountColoured(c), 0);
}

// One expected target of a position: the property of one material on one part. A position that
// reaches several materials has a row for each, as Cheek has three.
struct TextureCase {
    EquipPosition pos;
    const char* part;
    const char* material;  // "" for the first
    const char* property;
};

TEST_F(ColorChangerTest, TexturePositionsReachTheirMaterials) {
    const auto texture = Tex("Item/Makeup/Tex_Cheek_01");
    const TextureCase cases[] = {
        {EquipPosition::Eyebrow, "EyeBrow", "", "_Diffuse"},
        {EquipPosition::Mascara, "EyeLid", "", "_Diffuse"},
        {EquipPosition::Eyeshadow, "Eye", "", "_MakeupTex"},
        {EquipPosition::Cheek, "Eye", "", "_CheekTex"},
        {EquipPosition::Cheek, "BaseHead", "Mtl_Face01", "_CheekTex"},
        {EquipPosition::Cheek, "BaseHead", "Mtl_Mouse01", "_CheekTex"},
        {EquipPosition::Lens, "Pupil/PupilMesh", "", "_Diffuse"},
        {EquipPosition::Lips, "BaseHead", "Mtl_Mouse01", "_MakeupTex"},
        {EquipPosition::Tatoo, "Eye", "", "_TatooTex"},
        {EquipPosition::Tatoo, "BaseHead", "Mtl_Face01", "_TatooTex"},
        {EquipPosition::Tatoo, "BaseHead", "Mtl_Mouse01", "_TatooTex"},
        {EquipPosition::UnderWear, "Body/UpperBody", "", "_Diffuse"},
        {EquipPosition::LowerCloth, "Body/LowerBody", "", "_Diffuse"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(ToPos(c.pos));
        Colors().ApplyTexture(ToPos(c.pos), texture);
        // An empty name has the terminating zero as its first character, which is false, so the
        // part's first material is taken.
        auto* material = *c.material ? MaterialOf(Part(c.part), c.material) : FirstMaterialOf(Part(c.part));
        EXPECT_EQ(material->GetTexture(c.property), texture);
    }
    // The lips' texture goes to the mouth material of the same head and must not spill over to the
    // face.
    EXPECT_FALSE(MaterialOf(Part("BaseHead"), "Mtl_Face01")->HasTexture("_MakeupTex"));
    EXPECT_TRUE(log.Texts(LogLevel::Error).empty());
}

TEST_F(ColorChangerTest, APositionWithoutATextureLogsItsNameAndSetsNothing) {
    // The log shows a position by name where it has one, as for Ear, and else by its number, as
    // for 18.
    Colors().ApplyTexture(ToPos(EquipPosition::Ear), Tex("Item/Makeup/Tex_Ear_01"));
    Colors().ApplyTexture(18, Tex("Item/Makeup/Tex_Ear_01"));
    EXPECT_EQ(log.Texts(LogLevel::Error), (std::vector<std::string>{"ApplyTexture with unknwon type : Ear",
                                                                    "ApplyTexture with unknwon type : 18"}));
}

TEST_F(ColorChangerTest, UnderwearReachesARecordedTopOnlyWhenTheTableHoldsIt) {
    const auto texture = Tex("Item/Underwear/Tex_Underwear_Basic_01");
    // The save says that a top is worn but none is attached to the model. The texture must still
    // reach the body, and the missing garment must not stop it.
    save->SetEquipItem(101, "shirts");  // recorded, never shown
    Colors().ApplyTexture(ToPos(EquipPosition::UnderWear), texture);
    EXPECT_EQ(FirstMaterialOf(Part("Body/UpperBody"))->GetTexture("_Diffuse"), texture);

    handler->AttachItem(101, "shirts");
    auto* topSkin = MaterialOf(At(EquipPosition::UpperCloth), "UpperBody");
    // Cleared first, so that finding the texture afterwards proves that this call wrote it and not
    // the attaching.
    topSkin->SetTexture("_Diffuse", nullptr);
    Colors().ApplyTexture(ToPos(EquipPosition::UnderWear), texture);
    EXPECT_EQ(topSkin->GetTexture("_Diffuse"), texture);
    // Only the skin part of the garment takes the underwear texture; its cloth keeps its own.
    EXPECT_EQ(MaterialOf(At(EquipPosition::UpperCloth), "Mtl_Cloth")->GetTexture("_Diffuse"), nullptr);
}

TEST_F(ColorChangerTest, SetColorFallsBackToTheFirstMaterialButTheNamedTextureFormDoesNot) {
    const glm::vec4 c{1.0f, 0.0f, 0.0f, 1.0f};
    // No material matches, so both are looked at and logged before the colour falls back to the
    // first, Mtl_Face01.
    ColorChanger::SetColor(Part("BaseHead"), "Mtl_Nowhere", "_RimColor", c);
    EXPECT_EQ(MaterialOf(Part("BaseHead"), "Mtl_Face01")->GetColor("_RimColor"), c);
    EXPECT_EQ(log.Texts(LogLevel::Info),
              (std::vector<std::string>{"material name :Mtl_Face01_A", "material name :Mtl_Mouse01_A"}));
    log.Clear();
    // The search stops at the first match, hence a single log line. The logged name ends in "_A"
    // and still matches "Mtl_Face01", so names need not be equal in full.
    ColorChanger::SetColor(Part("BaseHead"), "Mtl_Face01", "_RimColor", c);
    EXPECT_EQ(log.Texts(LogLevel::Info), std::vector<std::string>{"material name :Mtl_Face01_A"});

    const auto texture = Tex("Item/Makeup/Tex_Cheek_01");
    // With a texture there is no fallback: an unmatched name leaves the head as it was. The next
    // two calls show that a null part or a null texture is skipped as well.
    ColorChanger::ApplyTextureHelper(Part("BaseHead"), "Mtl_Nowhere", "_Diffuse", texture);
    EXPECT_FALSE(MaterialOf(Part("BaseHead"), "Mtl_Face01")->HasTexture("_Diffuse"));
    ColorChanger::ApplyTextureHelper(nullptr, "_Diffuse", texture);
    ColorChanger::ApplyTextureHelper(Part("BaseHead"), "_Diffuse", nullptr);
    EXPECT_FALSE(MaterialOf(Part("BaseHead"), "Mtl_Face01")->HasTexture("_Diffuse"));
}

TEST_F(ColorChangerTest, HiddenPartsAreStillColoured) {
    Wear(101, "shirts");
    // Makes sure that the part really is hidden, or the test would prove nothing about hidden
    // parts.
    ASSERT_FALSE(Part("Body/UpperBody")->ActiveSelf());
    const glm::vec4 skin{0.7f, 0.6f, 0.5f, 1.0f};
    Colors().ApplyColor(ToPos(EquipPosition::Skin), skin);
    EXPECT_EQ(FirstMaterialOf(Part("Body/UpperBody"))->GetColor("_Color"), skin);
}

TEST_F(ColorChangerTest, EyeballsMoveAndScaleThePupilTexture) {
    handler->AttachItem(6, "eyeball");
    auto* pupil = FirstMaterialOf(Part("Pupil/PupilMesh"));
    // With the usual uv * scale + offset, this shows the part of the texture from 0.5 to 0.75
    // across and from 0 to 0.5 up.
    EXPECT_EQ(pupil->GetTextureOffset("_Diffuse"), glm::vec2(0.5f, 0.0f));
    EXPECT_EQ(pupil->GetTextureScale("_Diffuse"), glm::vec2(0.25f, 0.5f));
}

TEST_F(ColorChangerTest, AHairTakesTheSavedPaletteWithADarkerOutline) {
    // Chosen before the hair is put on, because the colours are applied when it is worn.
    save->SetHairPaletteIndex(0);
    Wear(34, "hair");
    auto* hair = FirstMaterialOf(At(EquipPosition::Hair));
    // The parsed value is 96/255, 48/255, 32/255, or about 0.38, 0.19, 0.13.
    EXPECT_EQ(hair->GetColor("_Color"), *vestiqora::ParseHtmlColor("#603020"));
    EXPECT_EQ(hair->GetColor("_Color2"), glm::vec4(1.0f));
    EXPECT_EQ(hair->GetColor("_RimColor"), glm::vec4(1.0f, 0.0f, 0.0f, 1.0f));
    EXPECT_EQ(hair->GetColor("_SpecularColor"), glm::vec4(0.0f, 1.0f, 0.0f, 1.0f));
    const glm::vec4 outline = hair->GetColor("_ASEOutlineColor");
    // Compared with a tolerance, since 0.9 is a calculated float. Only the three colour channels
    // are darkened; alpha stays at 1.
    for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(outline[i], 0.9f);
    EXPECT_FLOAT_EQ(outline.a, 1.0f);
}

TEST_F(ColorChangerTest, AMissingPaletteLeavesTheTemplateColoursAndABadOneUsesWhite) {
    // There is no palette at index 7, so the hair keeps the grey of its template and "_Color2" is
    // never set.
    save->SetHairPaletteIndex(7);
    Wear(34, "hair");
    EXPECT_EQ(FirstMaterialOf(At(EquipPosition::Hair))->GetColor("_Color"),
              glm::vec4(0.5f, 0.5f, 0.5f, 1.0f));
    EXPECT_FALSE(FirstMaterialOf(At(EquipPosition::Hair))->HasColor("_Color2"));

    save->SetHairPaletteIndex(1);
    // The first hair is taken off, so that the material read below belongs to hair 35, coloured
    // from palette 1.
    handler->RemoveItem(34, "hair");
    Wear(35, "hair");
    // A colour text that cannot be parsed gives the fallback colour and no error in the log.
    EXPECT_EQ(FirstMaterialOf(At(EquipPosition::Hair))->GetColor("_RimColor"), vestiqora::kUnparsedColor);
    EXPECT_TRUE(log.Texts(LogLevel::Error).empty());
}

TEST_F(ColorChangerTest, TheContextInstanceReachesTheModelThroughItsSource) {
    const glm::vec4 c{0.2f, 0.4f, 0.6f, 1.0f};
    contextColors->SetHairColor1(c);  // no source yet, no hair: nothing, no crash
    // Asked for the handler when a setter runs, so the source can be supplied after the component
    // was made.
    contextColors->modelSource = [this] { return handler; };
    contextColors->SetEyebrowColor(c);
    EXPECT_EQ(FirstMaterialOf(Part("EyeBrow"))->GetColor("_Color"), c);

    Wear(34, "hair");
    // The three colours are c, half of c and a quarter of c, alpha included, so a value landing in
    // the wrong property would be noticed.
    contextColors->SetHairColor1(c);
    contextColors->SetHairColor2(c * 0.5f);
    contextColors->SetHairShader("_RimColor", c * 0.25f);
    auto* hair = FirstMaterialOf(At(EquipPosition::Hair));
    EXPECT_EQ(hair->GetColor("_Color"), c);
    EXPECT_EQ(hair->GetColor("_Color2"), c * 0.5f);
    EXPECT_EQ(hair->GetColor("_RimColor"), c * 0.25f);
    // The instance on the model finds the handler although this test gave it no source.
    EXPECT_EQ(Colors().Model(), handler);
}

}  // namespace
}  // namespace modeltest
