/*
 * Routes the colour or texture of an equip position to the materials that show it. ApplyColor and
 * ApplyTexture switch on the position, take the mesh objects from the ModelHandler that Model()
 * finds, and write a shader property through SetColor or ApplyTextureHelper. Materials are picked
 * by part of their name: the colour path falls back to the first material, the named texture path
 * does not. Hair and eyebrow tints are handed on to the ModelHandler. Without a model or the mesh
 * object concerned, nothing is written.
 */
#include "app/model/ColorChanger.h"

#include <string>

#include "app/model/MaterialLookup.h"
#include "app/model/ModelHandler.h"
#include "app/persistence/EquipPosition.h"
#include "app/persistence/SaveData.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"
#include "engine/runtime/Logger.h"
#include "engine/scene/GameObject.h"

namespace vestiqora {

using engine::GameObject;

namespace {

using TexturePtr = std::shared_ptr<engine::Texture>;

// Cheek and tatoo textures go on the eye and on both head materials.
void ApplyFaceLayer(const ModelHandler* model, std::string_view textureName, const TexturePtr& texture) {
    // The eye is written through its first material, while the head needs two writes picked by
    // name; a head lacking one of the two materials just skips that write.
    GameObject* eye = model ? model->eye.Get() : nullptr;
    GameObject* head = model ? model->baseHead.Get() : nullptr;
    ColorChanger::ApplyTextureHelper(eye, textureName, texture);
    ColorChanger::ApplyTextureHelper(head, "Mtl_Face01", textureName, texture);
    ColorChanger::ApplyTextureHelper(head, "Mtl_Mouse01", textureName, texture);
}

}  // namespace

void ColorChanger::SetColor(GameObject* target, std::string_view materialName, std::string_view colorName,
                            const glm::vec4& color) {
    engine::Material* material = FindMaterial(target, materialName);
    // A mesh whose material goes by another name still takes the colour this way. A null target
    // fails both lookups and ends here without effect.
    if (!material) material = FirstMaterial(target);
    if (material) material->SetColor(colorName, color);
}

// pos is an EquipPosition as a number. A position without a colour case is ignored silently, where
// ApplyTexture logs an error for a position it does not know.
void ColorChanger::ApplyColor(int32_t pos, const glm::vec4& color) {
    const ModelHandler* model = Model();
    if (!model) return;
    GameObject* eye = model->eye.Get();
    GameObject* head = model->baseHead.Get();
    switch (static_cast<EquipPosition>(pos)) {
        // Both positions write the same _CheekColor property, so whichever is applied last decides
        // the colour.
        case EquipPosition::Cheek:
        case EquipPosition::CheekColor:
            SetColor(eye, "Mtl_EyeShape01", "_CheekColor", color);
            SetColor(head, "Mtl_Face01", "_CheekColor", color);
            SetColor(head, "Mtl_Mouse01", "_CheekColor", color);
            break;
        case EquipPosition::Lips:
            SetColor(head, "Mtl_Mouse01", "_makeupColor", color);
            break;
        // Bare parts and worn clothes are tinted together, although clothes hide the bare parts,
        // so that the skin already matches when a cloth comes off. Clothes attached later get the
        // colour because ModelHandler re-applies the saved skin after each new object.
        case EquipPosition::Skin:
            SetColor(model->lowerBody.Get(), "Mtl_BaseLowerBody", "_Color", color);
            if (auto* cloth = model->currentUpperCloth()) SetColor(cloth, "UpperBody", "_Color", color);
            SetColor(model->upperBody.Get(), "UpperBody", "_Color", color);
            if (auto* socks = model->currentLowerCloth())
                SetColor(socks, "Mtl_BaseLowerBody", "_Color", color);
            SetColor(eye, "Mtl_EyeShape01", "_Color", color);
            SetColor(head, "Mtl_Face01", "_Color", color);
            SetColor(head, "Mtl_Mouse01", "_Color", color);
            break;
        case EquipPosition::EyeshadowColor:
            SetColor(eye, "Mtl_EyeShape01", "_makeupColor", color);
            break;
        default:
            break;
    }
}

void ColorChanger::ApplyTexture(int32_t pos, const TexturePtr& texture) {
    const ModelHandler* model = Model();
    // Takes a pointer to a ModelHandler member, so that each case can name its mesh and the check
    // for a missing model stands in one place. part(&ModelHandler::eye) gives the eye object, or
    // nullptr, which ApplyTextureHelper ignores.
    const auto part = [model](ModelHandler::Ref ModelHandler::*field) {
        return model ? (model->*field).Get() : nullptr;
    };
    GameObject* upperCloth = model ? model->currentUpperCloth() : nullptr;
    switch (static_cast<EquipPosition>(pos)) {
        case EquipPosition::UpperCloth:
            ApplyTextureHelper(upperCloth, "UpperBody", "_Diffuse", texture);
            break;
        // ModelHandler::ApplyLowerUnderwear comes through here too. The texture goes on the bare
        // lower body and on the Mtl_BaseLowerBody material of the worn lower cloth, so both show
        // the same one whichever is visible.
        case EquipPosition::LowerCloth:
            ApplyTextureHelper(part(&ModelHandler::lowerBody), "_Diffuse", texture);
            ApplyTextureHelper(model ? model->currentLowerCloth() : nullptr, "Mtl_BaseLowerBody", "_Diffuse",
                               texture);
            break;
        case EquipPosition::Eyebrow:
            ApplyTextureHelper(part(&ModelHandler::eyeBrow), "_Diffuse", texture);
            break;
        case EquipPosition::Mascara:
            ApplyTextureHelper(part(&ModelHandler::eyeLid), "_Diffuse", texture);
            break;
        case EquipPosition::Eyeshadow:
            ApplyTextureHelper(part(&ModelHandler::eye), "_MakeupTex", texture);
            break;
        case EquipPosition::Cheek:
            ApplyFaceLayer(model, "_CheekTex", texture);
            break;
        case EquipPosition::Lens:
            ApplyTextureHelper(part(&ModelHandler::basePupil), "_Diffuse", texture);
            break;
        case EquipPosition::Lips:
            ApplyTextureHelper(part(&ModelHandler::baseHead), "Mtl_Mouse01", "_MakeupTex", texture);
            break;
        case EquipPosition::Tatoo:
            ApplyFaceLayer(model, "_TatooTex", texture);
            break;
        // The cloth's skin part is written only while the outfit records an upper cloth as worn.
        // The bare upper body is written in either case, so it is right once the cloth comes off.
        case EquipPosition::UnderWear: {
            auto* save = model ? model->Outfit() : nullptr;
            if (upperCloth && save && save->IsEquipedPos(ToPos(EquipPosition::UpperCloth)))
                ApplyTextureHelper(upperCloth, "UpperBody", "_Diffuse", texture);
            ApplyTextureHelper(part(&ModelHandler::upperBody), "_Diffuse", texture);
            break;
        }
        default:
            engine::Logger::LogError("ApplyTexture with unknwon type : " + EquipPositionName(pos));
            break;
    }
}

void ColorChanger::ApplyTextureHelper(GameObject* target, std::string_view textureName,
                                      const TexturePtr& texture) {
    // ModelHandler passes on whatever its texture load returned, so after a failed load the
    // earlier texture stays instead of being cleared.
    if (!target || !texture) return;
    if (auto* material = FirstMaterial(target)) material->SetTexture(textureName, texture);
}

void ColorChanger::ApplyTextureHelper(GameObject* target, std::string_view materialName,
                                      std::string_view textureName, const TexturePtr& texture) {
    if (!target || !texture) return;
    // There is no fall-back to the first material here: a cloth without the named skin material
    // would otherwise get the underwear texture over its own _Diffuse.
    if (auto* material = FindMaterial(target, materialName)) material->SetTexture(textureName, texture);
}

// Shifts and scales the picture on the pupil mesh only; the texture itself stays the one that the
// Lens position put in _Diffuse.
void ColorChanger::ApplyEyeSight(float tiling_x, float tiling_y, float offset_x, float offset_y) {
    const ModelHandler* model = Model();
    auto* material = model ? FirstMaterial(model->basePupil.Get()) : nullptr;
    if (!material) return;
    material->SetTextureOffset("_Diffuse", {offset_x, offset_y});
    material->SetTextureScale("_Diffuse", {tiling_x, tiling_y});
}

void ColorChanger::SetHairShader(std::string_view colorName, const glm::vec4& color) {
    if (auto* model = Model()) model->SetHairShader(colorName, color);
}

void ColorChanger::SetHairColor1(const glm::vec4& color) { SetHairShader("_Color", color); }

void ColorChanger::SetHairColor2(const glm::vec4& color) { SetHairShader("_Color2", color); }

void ColorChanger::SetEyebrowColor(const glm::vec4& color) {
    if (auto* model = Model()) model->SetEyebrowColor(color);
}

void ColorChanger::ApplyHairPalette(const PaletteDB& palette) {
    if (auto* model = Model()) model->ApplyHairPalette(palette);
}

ModelHandler* ColorChanger::Model() const {
    // A handler on the same object wins. modelSource is asked anew at each call and nothing is
    // cached, so a model exchanged later is found without telling this instance.
    if (modelHandler) return modelHandler.Get();
    return modelSource ? modelSource() : nullptr;
}

void ColorChanger::RemapReferences(const engine::CloneMap& map) { modelHandler.Remap(map); }

// On an object without a ModelHandler the handle stays empty, which is what sends Model() to
// modelSource.
void ColorChanger::Awake() { modelHandler = GetComponent<ModelHandler>(); }

void ColorChanger::OnDestroy() { modelHandler = nullptr; }

}  // namespace vestiqora
