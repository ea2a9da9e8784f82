/*
 * Binds the layout's named fields and controls to the context's members and methods through
 * tables, then carries the application from start-up to a filled room. Start adds the service
 * components, builds the state machine and enters the title; from then on Update runs the current
 * screen each frame, and taps arrive by method name through Invoke. A scene change runs as a
 * coroutine and comes back through the sceneLoaded subscription, where a room scene gets its
 * model, dressing lists and first camera. Camera index, look-at lock and account are shared state,
 * so they are reset or set in a fixed order with the steps that depend on them.
 */
#include "app/core/GameContext.h"

#include <array>
#include <map>
#include <sstream>

#include "app/ads/AdManager.h"
#include "app/ads/NetworkSetting.h"
#include "app/capture/GifScreenShot.h"
#include "app/core/ObjectPool.h"
#include "app/core/UiObjects.h"
#include "app/model/ColorChanger.h"
#include "app/model/ModelHandler.h"
#include "app/online/AppleGameCenter.h"
#include "app/online/AppleLogin.h"
#include "app/online/AttributionManager.h"
#include "app/online/FacebookManager.h"
#include "app/online/GoogleLogin.h"
#include "app/online/SocialLogin.h"
#include "app/online/UserAccountManager.h"
#include "app/persistence/SaveData.h"
#include "app/persistence/UserInfo.h"
#include "app/screens/ScreenCatalogue.h"
#include "app/styledb/StyleDB.h"
#include "engine/audio/AudioSource.h"
#include "engine/host/Host.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Logger.h"
#include "engine/runtime/ResourceStore.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/LayoutReader.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"
#include "engine/ui/FontLibrary.h"
#include "engine/ui/SpriteAtlas.h"
#include "engine/ui/Text.h"
#include "platform/device/DeviceInfo.h"

namespace vestiqora {
namespace {

using engine::Logger;

// Pairs a layout name with a pointer to member, so that one table serves both Read, which fills
// the handles, and SceneReferences, which lists them. A new reference needs a row in the table as
// well as the member, or Read leaves its handle empty.
struct SceneRefField {
    std::string_view name;
    GameContext::Ref GameContext::*member;
};

// Every object reference the first scene supplies, by its layout field name.
constexpr std::array kSceneRefs{
    SceneRefField{"titleCanvas", &GameContext::titleCanvas},
    SceneRefField{"inGameCanvas", &GameContext::inGameCanvas},
    SceneRefField{"titlePanel", &GameContext::titlePanel},
    SceneRefField{"loginPanel", &GameContext::loginPanel},
    SceneRefField{"saveLoadPanel", &GameContext::saveLoadPanel},
    SceneRefField{"basePanel", &GameContext::basePanel},
    SceneRefField{"inGameSubPanel", &GameContext::inGameSubPanel},
    SceneRefField{"bannerArea", &GameContext::bannerArea},
    SceneRefField{"dailyRewardPopUp", &GameContext::dailyRewardPopUp},
    SceneRefField{"systemPopup", &GameContext::systemPopup},
    SceneRefField{"savePanel", &GameContext::savePanel},
    SceneRefField{"cameraPanel", &GameContext::cameraPanel},
    SceneRefField{"colorPanel", &GameContext::colorPanel},
    SceneRefField{"colorPicker", &GameContext::colorPicker},
    SceneRefField{"shopMain", &GameContext::shopMain},
    SceneRefField{"shopContent", &GameContext::shopContent},
    SceneRefField{"notifyPopup", &GameContext::notifyPopup},
    SceneRefField{"subCategoryPanel", &GameContext::subCategoryPanel},
    SceneRefField{"itemButtonContent", &GameContext::itemButtonContent},
    SceneRefField{"leftLine", &GameContext::leftLine},
    SceneRefField{"rightLine", &GameContext::rightLine},
    SceneRefField{"BGMOffImage", &GameContext::BGMOffImage},
    SceneRefField{"EffectOffImage", &GameContext::EffectOffImage},
    SceneRefField{"LookCameraToggleImage", &GameContext::LookCameraToggleImage},
    SceneRefField{"AgreementText", &GameContext::AgreementText},
    SceneRefField{"labelSaveLoad", &GameContext::labelSaveLoad},
    SceneRefField{"labelPresetNumber", &GameContext::labelPresetNumber},
    SceneRefField{"toggleButton", &GameContext::toggleButton},
    SceneRefField{"toggleButton2", &GameContext::toggleButton2},
    SceneRefField{"buttonPallete", &GameContext::buttonPallete},
    SceneRefField{"buttonReset", &GameContext::buttonReset},
    SceneRefField{"buttonShop", &GameContext::buttonShop},
    SceneRefField{"buttonAdShop", &GameContext::buttonAdShop},
    SceneRefField{"buttonSaveLoad", &GameContext::buttonSaveLoad},
    SceneRefField{"buttonPhotoMode", &GameContext::buttonPhotoMode},
    SceneRefField{"SystemButton", &GameContext::SystemButton},
    SceneRefField{"saveLoadSceneButton", &GameContext::saveLoadSceneButton},
    SceneRefField{"subCategoryButtonTemplate", &GameContext::subCategoryButtonTemplate},
    SceneRefField{"equipItemButtonTemplate", &GameContext::equipItemButtonTemplate},
    SceneRefField{"shopItemTemplate", &GameContext::shopItemTemplate},
};

// Atlases have their own table because the layout gives a resource name here, which Read must
// load, and not a reference to a scene object.
struct AtlasField {
    std::string_view name;
    std::shared_ptr<engine::SpriteAtlas> GameContext::*member;
};

constexpr std::array kAtlases{
    AtlasField{"uiAtlas", &GameContext::uiAtlas},
    AtlasField{"iconAtlas", &GameContext::iconAtlas},
    AtlasField{"iconAtlas2", &GameContext::iconAtlas2},
};

// Switches the canvas component and leaves the object itself active. An empty handle, or an object
// without a canvas, makes this do nothing.
void SetCanvasEnabled(const GameContext::Ref& object, bool enabled) {
    if (auto* canvas = object ? object->GetComponent<engine::Canvas>() : nullptr) canvas->SetEnabled(enabled);
}

using UiOperation = void (*)(GameContext&, const engine::UiArgument&);

// What the layout's controls may call on the context, by method name.
const std::map<std::string_view, UiOperation>& UiOperations() {
    using engine::ArgumentBool;
    using engine::ArgumentInt;
    using engine::ArgumentText;
    using engine::UiArgument;
    // Built on the first call and kept for the rest of the run. The keys are views of string
    // literals, so they stay valid, and the lambdas capture nothing, which lets them convert to
    // plain function pointers. Operations without parameters ignore the argument. A control can
    // reach only the methods named here; Invoke answers false for others.
    static const std::map<std::string_view, UiOperation> operations{
        {"HandleUIMessage", [](GameContext& c, const UiArgument& a) { c.HandleUIMessage(ArgumentText(a)); }},
        {"SetState", [](GameContext& c, const UiArgument& a) { c.SetState(ArgumentInt(a)); }},
        {"ChangScene", [](GameContext& c, const UiArgument& a) { c.ChangScene(ArgumentText(a)); }},
        {"HandleMainCategory",
         [](GameContext& c, const UiArgument& a) { c.HandleMainCategory(ArgumentText(a)); }},
        {"HandleSubCategory",
         [](GameContext& c, const UiArgument& a) { c.HandleSubCategory(ArgumentText(a)); }},
        {"SetCameraByDB", [](GameContext& c, const UiArgument& a) { c.SetCameraByDB(ArgumentInt(a)); }},
        {"SetColorByDB", [](GameContext& c, const UiArgument& a) { c.SetColorByDB(ArgumentInt(a)); }},
        {"PresetCameraButtonClicked",
         [](GameContext& c, const UiArgument&) { c.PresetCameraButtonClicked(); }},
        {"LookAtLockButtonClicked", [](GameContext& c, const UiArgument&) { c.LookAtLockButtonClicked(); }},
        {"ItemToggle", [](GameContext& c, const UiArgument&) { c.ItemToggle(); }},
        {"ResetModelItem", [](GameContext& c, const UiArgument&) { c.ResetModelItem(); }},
        {"CloseMessagePopup", [](GameContext& c, const UiArgument&) { c.CloseMessagePopup(); }},
        {"SendMailContact", [](GameContext& c, const UiArgument&) { c.SendMailContact(); }},
        {"HideUICamera", [](GameContext& c, const UiArgument&) { c.HideUICamera(); }},
        {"ShowUICamera", [](GameContext& c, const UiArgument&) { c.ShowUICamera(); }},
        {"QuitApp", [](GameContext& c, const UiArgument&) { c.QuitApp(); }},
        {"BgmSetting", [](GameContext& c, const UiArgument& a) { c.BgmSetting(ArgumentBool(a)); }},
        {"ShowPlayUI", [](GameContext& c, const UiArgument& a) { c.ShowPlayUI(ArgumentBool(a)); }},
        {"ShowPlayUI_WithCameraMode",
         [](GameContext& c, const UiArgument& a) { c.ShowPlayUI_WithCameraMode(ArgumentBool(a)); }},
    };
    return operations;
}

}  // namespace

// Only the reference is kept, so the services must outlive the context. The state machine stays
// null until Start makes it.
GameContext::GameContext(AppServices& appServices) : services(appServices) {}

// Defined here and not in the header because destroying the unique_ptr to FontLibrary needs the
// complete type, which the header only declares.
GameContext::~GameContext() = default;

// The pairs point at the context's own handles and do not copy them, so a caller sees later
// changes and must not keep the pointers beyond the context's life.
std::vector<std::pair<std::string_view, const GameContext::Ref*>> GameContext::SceneReferences() const {
    std::vector<std::pair<std::string_view, const Ref*>> out;
    for (const auto& field : kSceneRefs) out.emplace_back(field.name, &(this->*field.member));
    return out;
}

void GameContext::Read(engine::LayoutReader& reader) {
    for (const auto& field : kSceneRefs) reader.Ref(field.name, this->*field.member);
    for (const auto& field : kAtlases) {
        std::string atlasName;
        reader.Read(field.name, atlasName);
        // An atlas is optional: an empty name leaves the member as it was and is no error.
        if (atlasName.empty()) continue;
        // The result is stored before it is checked, so a name that cannot be loaded leaves the
        // member null as well as reporting an error.
        this->*field.member = reader.Resources().Load<engine::SpriteAtlas>(atlasName);
        if (!(this->*field.member))
            reader.Error(std::string(field.name) + ": no sprite atlas \"" + atlasName + "\"");
    }
}

// A catalogue entry without a maker is skipped. Its id then has no state in the machine, which is
// the condition ReportMissingScreen tests.
void GameContext::RegisterScreens() {
    for (const auto& entry : ScreenCatalogue())
        if (entry.make) stateManager->AddState(entry.make(*this));
}

void GameContext::Start() {
    auto& host = GetHost();
    // ChangScene loads in Single mode, which replaces the current scene; without this the context
    // would go away with the first scene.
    host.DontDestroyOnLoad(GetGameObject());
    // Before the first screen: the title's start-up may already talk to the server.
    if (services.http && !GetGameObject().GetComponent<UserAccountManager>()) {
        auto& account = GetGameObject().AddComponent<UserAccountManager>(*services.http, services.server,
                                                                         services.alert, services.device);
        // The callback holds this; the component that keeps it sits on the same object as the
        // context.
        account.OnUserInfoGet = [this](const std::string& userID, const std::vector<std::string>& items) {
            OnUserInfoFromServer(userID, items);
        };
    }
    if (services.signIn) AddSignInComponents(*services.signIn);
    // The ad manager lives on this object; its settings load as it starts.
    // Without SDKs there is none, and the shop finds no video.
    if (services.ads && !GetGameObject().GetComponent<AdManager>()) {
        GetGameObject().AddComponent<NetworkSetting>();
        GetGameObject().AddComponent<AdManager>(services.ads);
    }
    for (auto* source : GetGameObject().GetComponents<engine::AudioSource>())
        audioSources.emplace_back(source);
    // The order matters: the machine must exist before screens register, the screens before the
    // title can be entered, and the language is chosen before the title opens.
    stateManager = std::make_unique<QuorinBase::StateManager<GameContext>>(*this);
    RegisterScreens();
    InitLocaleBySystemSetting();
    // Goes to the machine directly, so unlike SetState it does not itself write CurrentStateName.
    stateManager->ChangeState(static_cast<int32_t>(UIState::Title));
    // The returned number is kept because OnDestroy needs it to unsubscribe; zero means there is
    // no subscription.
    sceneLoadedSubscription = host.Scenes().sceneLoaded.Subscribe(
        [this](engine::Scene& scene, engine::LoadSceneMode mode) { OnLevelFinishedLoading(scene, mode); });
    host.GetTime().targetFrameRate = kFrameRate;
    // The context's colour changer reaches whichever model is current.
    auto* colors = GetGameObject().GetComponent<ColorChanger>();
    if (!colors) colors = &GetGameObject().AddComponent<ColorChanger>();
    // The handle is read when the changer asks, not now. No model exists yet, and each room load
    // puts a new one in the handle.
    colors->modelSource = [this] { return modelHandler.Get(); };
    gifScreenShot = &GetGameObject().AddComponent<GifScreenShot>(services);
    auto& pool = GetGameObject().AddComponent<ObjectPool>();
    // The template comes from the layout, so the scene references must be read before Start. The
    // component belongs to this object; the dressing panel only gets a handle to it.
    pool.SetOriginType(equipItemButtonTemplate.Get());
    dressing.equipItemButtonPool = &pool;
}

void GameContext::AddSignInComponents(platform::SignInServices& signIn) {
    auto& object = GetGameObject();
    // SocialLogin is added last and also serves as the mark that the whole set is present, so a
    // second call adds nothing.
    if (object.GetComponent<SocialLogin>()) return;
    auto& mainThread = GetHost().MainThread();
    object.AddComponent<GoogleLogin>(signIn.google, mainThread, signIn.googleWebClientId);
    object.AddComponent<FacebookManager>(signIn.facebook, mainThread);
    object.AddComponent<AppleLogin>(signIn.apple, mainThread);
    object.AddComponent<AppleGameCenter>(signIn.gameCenter, mainThread);
    object.AddComponent<AttributionManager>(signIn.attribution, signIn.attributionDeveloperKey,
                                            signIn.attributionAppId);
    object.AddComponent<SocialLogin>();
}

// The current screen runs first, so a back key released in this frame goes to the screen that is
// current after any change Execute made. Only Android turns the key into a message.
void GameContext::Update() {
    stateManager->Execute();
    auto& host = GetHost();
    if (host.Platform() == engine::RuntimePlatform::Android && host.GetInput().GetBackKeyUp())
        HandleUIMessage("BackButton");
}

void GameContext::OnDestroy() {
    if (dressing.equipItemButtonPool) dressing.equipItemButtonPool->Clear();
    // The subscribed callback holds this, so leaving it in place would let a later scene load call
    // into a destroyed context.
    if (sceneLoadedSubscription) GetHost().Scenes().sceneLoaded.Unsubscribe(sceneLoadedSubscription);
}

// The name is read back from the machine and not derived from the requested id, so it describes
// the screen that is current after the call even if the change did not take place.
void GameContext::SetState(int32_t stateID) {
    ReportMissingScreen(stateID);
    stateManager->ChangeState(stateID);
    if (auto* current = stateManager->GetCurrentState()) CurrentStateName = current->stateName;
}

// A screen id whose screen is not built yet is named once per run, so a tap
// that does nothing leaves a trace without flooding the log every frame.
void GameContext::ReportMissingScreen(int32_t stateID) {
    // Ids outside the name table leave here silently, for example -1 or the table's size. This
    // must come first, because the id indexes both the names and the bit set below.
    if (stateID < 0 || stateID >= static_cast<int32_t>(kUIStateNames.size())) return;
    if (stateManager->GetState(stateID) || reportedMissingScreens.test(static_cast<std::size_t>(stateID)))
        return;
    reportedMissingScreens.set(static_cast<std::size_t>(stateID));
    Logger::LogWarning("SetState : " + std::string(kUIStateNames[static_cast<std::size_t>(stateID)]) +
                       " has no screen yet");
}

void GameContext::HandleUIMessage(const std::string& msg) {
    if (!stateManager) return;  // not started yet
    if (auto* current = stateManager->GetCurrentState()) current->HandleMessage(msg);
}

// True means that the name was known and its method was called, not that the method had an effect.
bool GameContext::Invoke(std::string_view method, const engine::UiArgument& argument) {
    const auto& operations = UiOperations();
    const auto it = operations.find(method);
    if (it == operations.end()) return false;
    it->second(*this, argument);
    return true;
}

void GameContext::ChangScene(std::string sceneName) {
    StartCoroutine(SceneChangeRoutine(std::move(sceneName)));
}

// The name is taken by value so that it lives in the coroutine's frame; a reference could dangle
// once the caller returns while the load is still waiting.
engine::Routine GameContext::SceneChangeRoutine(std::string sceneName) {
    co_await engine::EndOfFrame{};
    auto operation = GetHost().Scenes().LoadSceneAsync(sceneName, engine::LoadSceneMode::Single);
    // Holds the new scene back until the loop below has ended, so that the switch happens at one
    // known point.
    operation->allowSceneActivation = false;
    // While activation is held, progress stops at 0.9, so waiting for 1.0 would never end. The
    // limit lies just below that: 0.5 waits another frame, 0.9 exceeds 0.89 and leaves the loop.
    while (operation->Progress() <= kSceneReadyProgress) {
        // A scene that cannot be read never gets ready; stop waiting for it.
        if (operation->Failed()) {
            Logger::LogError("Scene change to " + sceneName + " failed");
            co_return;
        }
        std::ostringstream progress;
        progress << "Scene load progress : " << operation->Progress();
        Logger::Log(progress.str());
        // Gives the frame back between checks; without it the loop would hold up the main thread
        // until the load was ready.
        co_await engine::NextFrame{};
    }
    operation->allowSceneActivation = true;
}

// The mode only affects the log line; what follows depends on the scene's name alone.
void GameContext::OnLevelFinishedLoading(engine::Scene& scene, engine::LoadSceneMode mode) {
    Logger::Log("Level Loaded " + scene.Name() +
                (mode == engine::LoadSceneMode::Single ? " Single" : " Additive"));
    AfterLoadPlayScene(scene.Name());
}

// Fills the room scene and ignores every other scene. A missing template ends the work before the
// lists and camera are set up, while a model without a handler is logged and the rest still runs.
void GameContext::AfterLoadPlayScene(std::string_view sceneName) {
    if (sceneName != kRoomScene) return;
    auto& host = GetHost();
    auto model = host.Resources().LoadTemplate(kModelTemplate);
    if (!model) {
        Logger::LogError(std::string("AfterLoadPlayScene: no model template ") + std::string(kModelTemplate));
        return;
    }
    targetModel = host.Instantiate(*model);
    modelHandler = targetModel->GetComponent<ModelHandler>();
    if (modelHandler)
        modelHandler->SetOutfit(save.Get());
    else
        Logger::LogError(std::string("AfterLoadPlayScene: ") + std::string(kModelTemplate) +
                         " has no ModelHandler");
    InitSubPanel();
    InitItems();
    // The shown preset, the index and the label are reset together. The index counts from 0 and
    // the label from 1, so the label reads 1 here and the next tap on the preset button moves to
    // index 1 and shows 2.
    SetCameraByDB(0);
    currentCameraIndex = 0;
    SetObjectText(labelPresetNumber.Get(), std::to_string(currentCameraIndex + 1));
    // The new model's look-at solvers start off, and so does the lock.
    bOnLookCamera = false;
    ShowObject(LookCameraToggleImage.Get(), false);
}

// Applies a preset without touching currentCameraIndex or the label; callers that want those to
// follow must set them, as PresetCameraButtonClicked does. Without a model nothing happens.
void GameContext::SetCameraByDB(int32_t dbIndex) {
    if (modelHandler) modelHandler->SetCameraPreset(dbIndex);
}

void GameContext::PresetCameraButtonClicked() {
    currentCameraIndex += 1;
    // Wraps after the last preset: with four presets, index 3 becomes 4 and then 0, and the label
    // shows 1. The initial -1 becomes 0 on the first tap.
    if (currentCameraIndex >= static_cast<int32_t>(StyleDB::CameraSettings().size())) currentCameraIndex = 0;
    SetCameraByDB(currentCameraIndex);
    SetObjectText(labelPresetNumber.Get(), std::to_string(currentCameraIndex + 1));
}

std::optional<CameraPose> GameContext::MainCameraPose() {
    const auto* camera = engine::Camera::Main(GetHost());
    if (!camera) return std::nullopt;
    const auto& transform = camera->GetTransform();
    return CameraPose{transform.Position(), transform.Rotation()};
}

void GameContext::HideUICamera() { SetCanvasEnabled(inGameCanvas, false); }

void GameContext::ShowUICamera() { SetCanvasEnabled(inGameCanvas, true); }

void GameContext::LookAtLockButtonClicked() {
    // The flag flips even when there is no model, and the image is set from the same flag, so the
    // two agree after each tap.
    bOnLookCamera = !bOnLookCamera;
    if (modelHandler) modelHandler->ToggleLookAtCamera(bOnLookCamera);
    ShowObject(LookCameraToggleImage.Get(), bOnLookCamera);
}

void GameContext::LoadAccountInfo() {
    // The save handle doubles as the mark that the account has been read, so a later call returns
    // without adding a second SaveData.
    if (save) return;
    Logger::Log("LoadAccountInfo : reading the account");
    auto& saveData = GetGameObject().AddComponent<SaveData>(services.saveGames, services.preferences,
                                                            services.reachability);
    // The handle and the coin callback are set before the account is read, so that code reached
    // during the load can already use both.
    save = &saveData;
    saveData.onCoinChanged = [this] { UpdateUserInfoUI(); };
    saveData.LoadAccount();
    saveData.FixStampItems();
    // Must follow the load, because StartAds takes the user's consent from the account just read.
    StartAds();
    Logger::Log("LoadAccountInfo : account ready");
    FetchSignedInAccount();
}

// The consent reaches every network before it starts.
void GameContext::StartAds() {
    // Without an ad manager there is nothing to start. Below this point save is used unchecked, so
    // the function may run only once LoadAccountInfo has set it.
    auto* ads = AdManager::Instance();
    if (!ads) return;
    ads->SetGDPRConsent(save->UserAgree());
    ads->InitAdManager(NetworkSetting::GetSetting());
    ads->StartAdManager();
}

void GameContext::UpdateUserInfoUI() {
    if (auto* userInfo = GetGameObject().GetComponent<UserInfo>()) userInfo->UpdateUserInfo();
}

// The photo button is in this list and in the one for camera mode, so the later of the two calls
// decides whether it shows. The lists hold pointers to the handles to avoid copying them.
void GameContext::ShowPlayUI(bool isShow) {
    for (const auto* object : {&leftLine, &rightLine, &basePanel, &buttonPhotoMode, &SystemButton})
        ShowObject(object->Get(), isShow);
}

void GameContext::ShowPlayUI_WithCameraMode(bool isShow) {
    for (const auto* object :
         {&buttonPallete, &buttonReset, &buttonShop, &buttonAdShop, &buttonSaveLoad, &buttonPhotoMode})
        ShowObject(object->Get(), isShow);
}

void GameContext::QuitApp() { GetHost().Quit(); }

void GameContext::InitLocaleBySystemSetting() {
    // Mode 1 is set first and stays for each language not named below: a French device keeps 1, a
    // Korean one gets 0 and a Japanese one gets 2.
    StyleDB::SetStringDBMode(1);
    const auto language = services.device.Language();
    if (language == platform::SystemLanguage::Korean)
        StyleDB::SetStringDBMode(0);
    else if (language == platform::SystemLanguage::Japanese)
        StyleDB::SetStringDBMode(2);
    // Only mode 2 changes the font; the other modes keep the fonts from the layout.
    if (StyleDB::StringDBMode() == 2) UpdateFont(kJapaneseFont);
}

// Replaces the font on the text components found under this object. Text created later, or outside
// this object, is not touched by this call.
void GameContext::UpdateFont(std::string_view fontResourceName) {
    auto texts = GetGameObject().GetComponentsInChildren<engine::Text>(true);
    auto& resources = GetHost().Resources();
    const std::string resourceName = "font/" + std::string(fontResourceName);
    auto font = resources.Load<engine::Font>(resourceName);
    // Without the new font every label would lose its glyphs; keep the old ones.
    if (!font) {
        Logger::LogError("UpdateFont: no font resource " + resourceName);
        return;
    }
    std::shared_ptr<engine::Font> previous;
    for (auto* text : texts) {
        const auto* parent = text->GetGameObject().Parent();
        Logger::Log("Text Component Name : " + (parent ? parent->Name() : std::string()));
        // Remembers the first font met, which is the one given back at the end; further different
        // fonts are replaced on their labels but not unloaded.
        if (!previous && text->GetFont()) previous = text->GetFont();
        text->SetFont(font);
    }
    // Comes after the loop so that no label handled there still uses the old font. The comparison
    // matters when the labels already have the requested font: unloading would then remove the one
    // just set.
    if (previous && previous != font) resources.Unload(previous);
}

}  // namespace vestiqora
