// The application context: one long-lived component on the "GameContext"
// object of the first scene. It owns the screen state machine, selects the
// UI language, routes UI messages and the back key to the current screen,
// holds the scene references every screen switches, and fills the room
// scene when it has loaded.
//
// Sections: screens; lifecycle; screen switching; scene change; UI helpers;
// language; runtime state; scene references.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/core/AppServices.h"
#include "app/core/StateManager.h"
#include "app/core/UIState.h"
#include "engine/runtime/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/scene/SceneManager.h"

namespace engine {
class AudioSource;
class GameObject;
class LayoutReader;
class Scene;
class SpriteAtlas;
}  // namespace engine

namespace vestiqora {

class ColorChanger;
class ModelHandler;
class ObjectPool;
class SaveData;
class StyleDB;
struct ShopItemDB;

class GameContext : public engine::Component {
public:
    // The screens, one class each under screens/.
    class Title;

    using Screen = QuorinBase::SceneBase<GameContext>;

    static constexpr std::string_view STORAGE_PERMISSION = "android.permission.WRITE_EXTERNAL_STORAGE";
    static constexpr std::string_view kRoomScene = "RoomScene";
    static constexpr std::string_view kModelTemplate = "Character/Girl 01";
    static constexpr int kFrameRate = 30;
    // A background scene load reports at most 0.9 until it may activate.
    static constexpr float kSceneReadyProgress = 0.89f;

    explicit GameContext(AppServices& services);
    ~GameContext() override;

    // Screen switching.
    void SetState(int32_t stateID);
    void SetState(UIState state) { SetState(static_cast<int32_t>(state)); }
    void HandleUIMessage(const std::string& msg);
    // nullptr until the context has started.
    QuorinBase::StateManager<GameContext>* GetStateManager() { return stateManager.get(); }

    // Scene change and the room scene.
    void ChangScene(std::string sceneName);
    void OnLevelFinishedLoading(engine::Scene& scene, engine::LoadSceneMode mode);
    void AfterLoadPlayScene(std::string_view sceneName);

    // The account, read once per run on the title's first entry.
    void LoadAccountInfo();
    // Refreshes the coin display (the UserInfo component on this object).
    void UpdateUserInfoUI();

    // Camera presets and the look-at lock.
    void SetCameraByDB(int32_t dbIndex);
    void PresetCameraButtonClicked();
    void LookAtLockButtonClicked();
    // Stop and resume drawing the in-game UI (around pictures).
    void HideUICamera();
    void ShowUICamera();

    // UI helpers.
    void ShowPlayUI(bool isShow);
    void ShowPlayUI_WithCameraMode(bool isShow);
    void QuitApp();

    // Language.
    void InitLocaleBySystemSetting();
    void UpdateFont(std::string_view fontResourceName);

    AppServices& Services() { return services; }

    // Layout fields: the scene references and atlases, by field name.
    void Read(engine::LayoutReader& reader);
    std::vector<std::pair<std::string_view, const engine::Handle<engine::GameObject>*>> SceneReferences() const;

    // Runtime state.
    std::string CurrentStateName;
    engine::Handle<StyleDB> itemDB;
    engine::Handle<SaveData> save;
    engine::Handle<engine::GameObject> targetModel;
    engine::Handle<ModelHandler> modelHandler;
    // This object's sounds in component order: SoundCase indexes them.
    std::vector<engine::Handle<engine::AudioSource>> audioSources;
    int32_t currentCameraIndex = -1;
    bool bOnLookCamera = false;
    bool isWaitAppSetting = false;
    bool ADShopMode = false;
    const ShopItemDB* CurrentItemDB = nullptr;
    ColorChangeTarget currentColorTarget = ColorChangeTarget::Hair1;
    std::vector<engine::Handle<engine::GameObject>> subCategoryButtons;
    std::vector<engine::Handle<engine::GameObject>> itemButtons;
    std::string itemCategoryFilter;
    bool isExitFromMakeUpMode = false;
    engine::Handle<engine::GameObject> prevTarget;
    engine::Handle<ObjectPool> equipItemButtonPool;

    // Scene references, supplied by the first scene's layout.
    using Ref = engine::Handle<engine::GameObject>;
    Ref titleCanvas, inGameCanvas;
    Ref titlePanel, loginPanel, saveLoadPanel, basePanel, inGameSubPanel, bannerArea, dailyRewardPopUp,
        systemPopup, savePanel, cameraPanel, colorPanel, colorPicker, shopMain, shopContent, notifyPopup,
        subCategoryPanel, itemButtonContent;
    Ref leftLine, rightLine, BGMOffImage, EffectOffImage, LookCameraToggleImage;
    Ref AgreementText, labelSaveLoad, labelPresetNumber;
    Ref toggleButton, toggleButton2, buttonPallete, buttonReset, buttonShop, buttonAdShop, buttonSaveLoad,
        buttonPhotoMode, SystemButton, saveLoadSceneButton;
    Ref subCategoryButtonTemplate, equipItemButtonTemplate, shopItemTemplate;
    std::shared_ptr<engine::SpriteAtlas> uiAtlas, iconAtlas, iconAtlas2;

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void RegisterScreens();
    engine::Routine SceneChangeRoutine(std::string sceneName);

    AppServices& services;
    std::unique_ptr<QuorinBase::StateManager<GameContext>> stateManager;
    std::uint64_t sceneLoadedSubscription = 0;
};

}  // namespace vestiqora
