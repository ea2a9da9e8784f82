// The application context: one long-lived component on the "GameContext"
// object of the first scene. It owns the screen state machine, selects the
// UI language, routes UI messages and the back key to the current screen,
// holds the scene references every screen switches, and fills the room
// scene when it has loaded.
//
// Sections: screens; lifecycle; screen switching; scene change; UI helpers;
// language; runtime state; scene references.
#pragma once

#include <bitset>
#include <chrono>
#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/core/AppServices.h"
#include "app/core/DressingPanel.h"
#include "app/core/StateManager.h"
#include "app/core/UIState.h"
#include "app/persistence/CameraPose.h"
#include "engine/resources/GltfWriter.h"
#include "engine/runtime/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/scene/SceneManager.h"
#include "platform/gif/MediaFileNames.h"

namespace platform {
struct SignInServices;
}

namespace engine {
class AudioSource;
class FontLibrary;
class GameObject;
class LayoutReader;
class Scene;
class SpriteAtlas;
}  // namespace engine

namespace vestiqora {

class ColorChanger;
class GifScreenShot;
class ModelHandler;
class SaveData;
class StyleDB;
struct ShopItemDB;

class GameContext : public engine::Component {
public:
    // The screens, one class each under screens/.
    class Title;
    class Loading;
    class Play;
    class SystemPopup;
    class ColorPallete;
    class NotifyPopup;
    class SaveMode;
    class CameraMode;
    class UserAgree;
    class Login;
    class SaveDataScene;
    class DailyRewardPopup;
    class ShopPopup;

    using Screen = QuorinBase::SceneBase<GameContext>;

    static constexpr std::string_view STORAGE_PERMISSION = "android.permission.WRITE_EXTERNAL_STORAGE";
    static constexpr std::string_view kRoomScene = "RoomScene";
    static constexpr std::string_view kModelTemplate = "Character/Girl 01";
    static constexpr int kFrameRate = 30;
    // The font resource (under "font/") that Japanese devices get.
    static constexpr std::string_view kJapaneseFont = "migu-1p-regular";
    // A background scene load reports at most 0.9 until it may activate.
    static constexpr float kSceneReadyProgress = 0.89f;

    explicit GameContext(AppServices& services);
    ~GameContext() override;

    // Screen switching.
    void SetState(int32_t stateID);
    void SetState(UIState state) { SetState(static_cast<int32_t>(state)); }
    void HandleUIMessage(const std::string& msg);
    // Calls from the layout's controls: HandleUIMessage and the other
    // operations a button or toggle may name (listed in GameContext.cpp).
    bool Invoke(std::string_view method, const engine::UiArgument& argument) override;
    // nullptr until the context has started.
    QuorinBase::StateManager<GameContext>* GetStateManager() { return stateManager.get(); }

    // Scene change and the room scene.
    void ChangScene(std::string sceneName);
    void OnLevelFinishedLoading(engine::Scene& scene, engine::LoadSceneMode mode);
    void AfterLoadPlayScene(std::string_view sceneName);

    // The account, read once per run on the title's first entry.
    void LoadAccountInfo();
    // LoadAccountInfo's server fetch of a signed-in account (GameContextAccount.cpp):
    // the provider's token again, then the user record and the server's date.
    void FetchSignedInAccount();
    // The server's answer to the user-info request: its user id and offer codes.
    void OnUserInfoFromServer(const std::string& userID, const std::vector<std::string>& userItems);
    // The title's login label: the user id while signed in and online.
    void SetLoginState();
    // Refreshes the coin display (the UserInfo component on this object).
    void UpdateUserInfoUI();

    // Camera presets and the look-at lock.
    void SetCameraByDB(int32_t dbIndex);
    void PresetCameraButtonClicked();
    void LookAtLockButtonClicked();
    // The main camera's world pose, which an outfit file records; none while
    // the scene has no main camera.
    std::optional<CameraPose> MainCameraPose();
    // Stop and resume drawing the in-game UI (around pictures).
    void HideUICamera();
    void ShowUICamera();

    // The dressing screen (GameContextDressing.cpp): the main and
    // sub-category lists and the item buttons (kept by the dressing panel),
    // putting items on and off, the saved outfit on a new model.
    void InitSubPanel();
    void InitItems();
    void HandleMainCategory(const std::string& itemType);
    void SetSubCategory(const std::vector<std::string>& itemTypes);
    void HandleSubCategory(const std::string& category);
    // buy_type and price are accepted and not used: every item is usable.
    void MakeItemButton(const std::string& itemType, int32_t itemIndex, const std::string& icon_name,
                        int32_t buy_type, int32_t price);
    void ItemButtonClicked(int32_t itemIndex, const std::string& itemType);
    void SetSelectItemButton(engine::GameObject* target);
    void ItemToggle();
    void ResetModelItem();
    void PlayEffect(SoundCase eff);

    // The reward shop (GameContextShop.cpp): start the video of an offer,
    // and take the result of the running show. Every show gets its own
    // number; results that belong to no running show are logged and dropped.
    void ShopItemClicked(const ShopItemDB& item);
    void RewardVideoResult(bool IsComplete);
    // Game seconds after which a show that never reported frees the shop.
    static constexpr float kRewardShowTimeout = 90.0f;

    // The palette screen: palette i of the list, and the picker's preview.
    void SetColorByDB(int32_t index);
    void ColorChanged(const glm::vec4& color);

    // The message popup, the music and the contact mail (GameContextPopups.cpp).
    using PopupCallback = std::function<void()>;
    void MessagePopup(const std::string& messageText, PopupCallback OkCallback, PopupCallback NoCallback);
    void MessagePopup(int32_t stringSetIndex, PopupCallback OkCallback, PopupCallback NoCallback);
    void CloseMessagePopup();
    void BgmSetting(bool setting);
    void SendMailContact();
    // Percent-encodes the UTF-8 bytes of url for a mail link; a space
    // becomes "%20".
    static std::string EscapeURL(std::string_view url);

    // Storage permission, the app's settings page and the slot-thumbnail
    // brackets (GameContextCapture.cpp).
    bool CheckStoragePermission();
    void GetStoragePermission();
    void StorageButtonCallbackFirst(const std::string& button);
    void StorageButtonCallback(const std::string& button);
    void AndroidSetting();
    void OnStartSaveScreenShot();
    void OnEndSaveScreenShot();
    // The daily share reward is due: the server's time is at least a whole
    // day past the last grant. Never before the server time is known.
    bool IsDailyRewardAvailable() const;
    using DateTime = std::chrono::local_seconds;
    // Year 1, 00:00 until the server has answered the time request.
    static constexpr DateTime kNoServerTime{std::chrono::local_days{std::chrono::year{1} / 1 / 1}};
    // The server's day as the account component received it at start-up;
    // kNoServerTime without one.
    DateTime ServerTime() const;
    // The device's current local date and time.
    DateTime LocalNow() const;

    // The outfit leaving and entering the app (GameContextShare.cpp).
    static constexpr int32_t kCardSaved = 307;  // {0}: the outfit code
    static constexpr int32_t kCardFailed = 308;
    // A card file or an outfit code: checked whole, then worn and saved, with
    // a notice either way. False (nothing changed) when it was refused.
    bool ImportOutfit(const std::string& fileOrCode);
    // ImportOutfit of what was copied last: a code, or a card file's path
    // (a file manager's "file://" link too).
    bool ImportFromPasteboard();
    // The card of a saved slot into the gallery and the share sheet; its code
    // is shown. False (logged) for a free slot or when nothing was written.
    bool ShareCard(int32_t slot);
    static constexpr int32_t kModelSaved = 309;
    static constexpr int32_t kModelFailed = 310;
    // The dressed, posed character as a binary glTF file; nullopt (logged)
    // without a model or when it cannot be written.
    std::optional<engine::GltfWriter::Result> ExportModelFile();
    // That file into the gallery beside the pictures ("Photo_" + time stamp
    // + ".glb"), with a notice; false (logged) when nothing was written.
    bool ExportModel();
    // The platform's alert titled "Notice" with one "OK" button.
    void Notice(const std::string& text);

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
    std::vector<std::pair<std::string_view, const engine::Handle<engine::GameObject>*>> SceneReferences()
        const;

    // Runtime state.
    std::string CurrentStateName;
    engine::Handle<StyleDB> itemDB;
    engine::Handle<SaveData> save;
    engine::Handle<GifScreenShot> gifScreenShot;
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
    // The dressing screen's lists, the marked button and the item-button pool.
    DressingPanel& Dressing() { return dressing; }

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
    void OnApplicationFocus(bool hasFocus) override;

private:
    void RegisterScreens();
    // The sign-in front end and its providers, before the first screen.
    void AddSignInComponents(platform::SignInServices& signIn);
    void ReportMissingScreen(int32_t stateID);
    // Dressing-screen steps.
    void RemoveWorn(int32_t itemID, const std::string& itemType, int32_t pos);
    void ApplyOnePieceRule(const std::string& itemType);
    void ApplyHairPalette(int32_t paletteIndex);
    void ApplyBrowPalette(int32_t paletteIndex);
    engine::Routine SceneChangeRoutine(std::string sceneName);
    platform::MediaFileNames::LocalTime LocalMilliseconds() const;
    void StartAds();
    void RewardVideoResult(std::uint64_t show, bool IsComplete);
    engine::Routine RewardShowTimeout(std::uint64_t show);

    AppServices& services;
    std::unique_ptr<QuorinBase::StateManager<GameContext>> stateManager;
    DressingPanel dressing{*this};
    std::uint64_t sceneLoadedSubscription = 0;
    std::bitset<kUIStateNames.size()> reportedMissingScreens;
    // Captions of outfit cards; made with the first card.
    std::unique_ptr<engine::FontLibrary> cardFonts;
    platform::MediaFileNames mediaNames;
    // The running show's number (0: none), and what late SDK callbacks hold
    // so that they never reach a destroyed context.
    std::uint64_t rewardShow = 0, lastRewardShow = 0;
    std::shared_ptr<int> rewardCallbackGuard = std::make_shared<int>(0);
};

}  // namespace vestiqora
