/*
 * Builds one session of the app from the command line's options and drives it frame by frame. The
 * constructor layers the settings, prepares the data folder and then creates the services, the
 * host and the renderer in dependency order; a data folder problem stops it early and leaves the
 * host null. Start must succeed before frames are run. Snapshot, export and import step the same
 * host until the scene or the model is ready, and report failure as a text that is empty on
 * success.
 */
#include "main/Runner.h"

#include <charconv>
#include <cstdlib>
#include <fstream>

#include "app/ads/AdOverlay.h"
#include "app/core/AppComponents.h"
#include "app/core/GameContext.h"
#include "app/model/ModelHandler.h"
#include "engine/audio/SilentAudioDevice.h"
#include "engine/input/WindowEvent.h"
#include "engine/render/Camera.h"
#include "engine/render/Snapshot.h"
#include "engine/render/sdl/WindowSettings.h"
#include "engine/runtime/Logger.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/FontLibrary.h"
#include "platform/http/HttpUrl.h"

namespace vestiqora {
namespace {

// Layers are applied from weakest to strongest: defaults, settings file, environment, --set pairs,
// then --data-dir, which therefore beats a data_dir given through --set.
platform::Settings LoadSettings(const RunnerOptions& options) {
    auto settings = platform::Settings::Defaults();
    const auto file = options.settingsFile.value_or(platform::Settings::DefaultFile());
    // The error_code overload keeps exists() from throwing. A file that does not exist is passed
    // over without a warning.
    std::error_code missing;
    std::string error;
    if (std::filesystem::exists(file, missing) && !settings.MergeFile(file, error))
        engine::Logger::LogWarning("Settings file " + file.string() + ": " + error + "; ignored");
    settings.MergeEnvironment();
    for (const auto& [key, value] : options.settings) settings.Set(key, value);
    if (options.dataDir) settings.Set("data_dir", options.dataDir->string());
    return settings;
}

// The data folder exists before the storage services open their files in
// it. Empty when it does, else what is wrong, naming the part of the path
// that is in the way when that is a file.
std::string PrepareDataFolder(const std::filesystem::path& folder) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (!error) return {};
    // Walks up to the nearest part of the path that exists. For /a/b/c where /a/b is a file, c is
    // skipped as missing and /a/b is named. The walk ends at the root, whose parent is itself, or
    // at an empty path when the folder is relative.
    for (auto at = folder; !at.empty() && at != at.parent_path(); at = at.parent_path()) {
        std::error_code ignored;
        const auto status = std::filesystem::status(at, ignored);
        if (!std::filesystem::exists(status)) continue;
        if (!std::filesystem::is_directory(status)) return at.string() + " is not a folder";
        // The nearest existing part is a folder, so nothing is in the way and the system's own
        // message is the better answer.
        break;
    }
    return error.message();
}

AppInfo AppInfoFrom(const platform::Settings& settings) {
    return {VQ_VERSION, settings.Get("support_address"), settings.Get("store_package_id")};
}

// The font the app's own labels use on this device (see InitLocaleBySystemSetting).
std::string AlertFont(const platform::DeviceInfo& device) {
    if (device.Language() == platform::SystemLanguage::Japanese)
        return "font/" + std::string(GameContext::kJapaneseFont);
    return std::string(engine::FontLibrary::kFallbackFonts.front());
}

// The whole text must be one number above zero: "250" gives 250 ms, while "250ms", "0", "-5" and
// an empty text log a warning and give the fallback.
std::chrono::milliseconds Milliseconds(const platform::Settings& settings, std::string_view key,
                                       std::chrono::milliseconds fallback) {
    const auto text = settings.Get(key);
    long long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value <= 0) {
        engine::Logger::LogWarning("Setting " + std::string(key) +
                                   " is not a positive number of milliseconds: \"" + text + "\"; using " +
                                   std::to_string(fallback.count()));
        return fallback;
    }
    return std::chrono::milliseconds(value);
}

platform::CurlHttpClient::Options HttpOptionsFrom(const platform::Settings& settings) {
    platform::CurlHttpClient::Options options;
    // The option's built-in value doubles as the fallback, so a bad setting leaves the client's
    // default in place.
    options.connectTimeout = Milliseconds(settings, "server_connect_timeout_ms", options.connectTimeout);
    options.requestTimeout = Milliseconds(settings, "server_request_timeout_ms", options.requestTimeout);
    return options;
}

ServerSettings ServerSettingsFrom(const platform::Settings& settings) {
    ServerSettings server;
    // Trailing slashes are dropped because paths that start with a slash are appended later, such
    // as "/dev/token"; a base ending in "/api//" becomes "/api".
    server.baseUri = settings.Get("server_base_uri", server.baseUri);
    while (server.baseUri.ends_with('/')) server.baseUri.pop_back();
    server.discoveryUri = settings.Get("server_discovery_uri", server.discoveryUri);
    server.placeholderUserId = settings.Get("server_placeholder_user_id", server.placeholderUserId);
    // A bad address only warns: the settings are still returned and the app starts.
    for (const auto* uri : {&server.baseUri, &server.discoveryUri})
        if (!platform::ParseHttpUrl(*uri))
            engine::Logger::LogWarning("Server address \"" + *uri +
                                       "\" is not an http(s) URL; requests to it will fail");
    return server;
}

// The storage permission the desktop starts with (storage_permission).
platform::PermissionState StoragePermission(const platform::Settings& settings) {
    const auto setting = settings.Get("storage_permission", "granted");
    if (auto state = platform::DesktopPermissionManager::ParseState(setting)) return *state;
    engine::Logger::LogWarning("storage_permission=" + setting +
                               " is not granted, denied or denied_forever; granted");
    return platform::PermissionState::Granted;
}

// A variable that is set but empty counts as no display.
bool HasDisplay() {
    for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY"})
        if (const char* value = std::getenv(variable); value && *value) return true;
    return false;
}

}  // namespace

// The initializers build on one another: the data folder comes from the settings and its problem
// text from the folder. Members are initialized in the order the header declares them, so these
// three must keep that order there.
Runner::Runner(const RunnerOptions& options)
    : settings(LoadSettings(options)),
      dataFolder(settings.Get("data_dir")),
      dataFolderProblem(PrepareDataFolder(dataFolder)),
      device(options.lang),
      reachability(platform::DesktopNetworkReachability::ForcedFromSetting(settings.Get("network", "auto"))),
      resources(options.contentDir) {
    // Nothing could be kept, so nothing starts: one line says why.
    if (!dataFolderProblem.empty()) {
        engine::Logger::LogError("Cannot use the data folder " + dataFolder.string() + ": " +
                                 dataFolderProblem + "; the app stops");
        return;
    }
    // The writer is built on the serializer, so the serializer has to exist first.
    saveGames.emplace(dataFolder);
    saveWriter.emplace(*saveGames);
    preferences.emplace(dataFolder);
    // A window shows the app to a person: frames follow the wall clock.
    const bool windowed = !options.headless && HasDisplay();
    // The lockstep switch below tests the exact opposite of this condition, so the simulated clock
    // and lockstep go together. A change to one needs the same change in the other.
    if (options.realtime || windowed)
        clock = std::make_unique<engine::SteadyClock>();
    else
        clock = std::make_unique<engine::SimulatedClock>();
    // Headless runs stay silent, so they repeat the same way on any machine.
    audio = options.headless ? std::make_unique<engine::SilentAudioDevice>(*clock)
                             : engine::AudioDevice::Open(*clock);
    audioScope.emplace(*audio);
    ads = std::make_unique<platform::DesktopAdSdks>(settings);
    host = std::make_unique<engine::Host>(resources, *clock);
    // Without the wall clock, runs are reproducible frame by frame.
    host->SetLockstep(!options.realtime && !windowed);
    // Every value other than "ios" runs as Android.
    host->SetPlatform(settings.Get("platform") == "ios" ? engine::RuntimePlatform::IPhonePlayer
                                                        : engine::RuntimePlatform::Android);
    alert = std::make_unique<InAppAlert>(*host, AlertFont(device));

    http = std::make_unique<platform::CurlHttpClient>(
        [queue = &host->MainThread()](std::function<void()> work) { queue->Post(std::move(work)); },
        HttpOptionsFrom(settings));
    media = std::make_unique<platform::DesktopMediaServices>(
        platform::DesktopGalleryWriter::PicturesFolder(settings.Get("gallery_dir")), dataFolder / "gif",
        StoragePermission(settings), *alert,
        [this](std::function<void()> work) { host->MainThread().Post(std::move(work)); },
        [this](bool hasFocus) { host->SetApplicationFocus(hasFocus); });
    // Has to come before the address of signIn is taken below, since the optional is empty until
    // this call.
    MakeSignInServices();
    services.emplace(AppServices{device, *saveWriter, *preferences, reachability, links, *alert, media->clock,
                                 media->gallery, media->share, media->permissions, media->gif,
                                 AppInfoFrom(settings), http.get(), ServerSettingsFrom(settings),
                                 &pasteboard});
    services->ads = ads.get();
    services->signIn = &*signIn;
    // Runs after ads and signIn are filled in, and before Start loads the first scene.
    RegisterAppComponents(host->Registry(), *services);
    if (windowed) {
        // A window that cannot be opened leaves renderer null, which leads into the off-screen
        // attempt below.
        renderer = engine::Renderer::CreateForWindow(*host, engine::WindowSettings{});
        if (!renderer) engine::Logger::LogWarning("No window could be opened; running off-screen");
    }
    // Without EGL the run goes on undrawn; CreateOffscreen has logged why.
    if (!renderer) renderer = engine::Renderer::CreateOffscreen(*host);
    // The UI is laid out for the screen size even when nothing draws it.
    if (!windowed) host->SetScreenSize({options.screenWidth, options.screenHeight});
    // The renderer can still be null here, when no off-screen one could be made either.
    if (renderer && !windowed) renderer->SetScreenSize(options.screenWidth, options.screenHeight);
}

// One desktop provider per kind of account, asking the sheet for the e-mail
// and the configured issuer (by default the game server's development one)
// for the token.
void Runner::MakeSignInServices() {
    signInSheet = std::make_unique<SignInSheet>(*host, AlertFont(device));
    platform::DevIssuerSignIn::Options options;
    options.tokenUri = settings.Get("signin_token_uri");
    if (options.tokenUri.empty()) options.tokenUri = ServerSettingsFrom(settings).baseUri + "/dev/token";
    // Milliseconds refuses zero with a warning, but no delay is a valid choice here, so "0" is
    // handled first. "1500" gives 1500 ms, and "abc" warns and gives 0.
    options.delay = settings.Get("signin_delay_ms") == "0"
                        ? std::chrono::milliseconds(0)
                        : Milliseconds(settings, "signin_delay_ms", std::chrono::milliseconds(0));
    const auto failure = settings.Get("signin_failure");
    // An unknown value leaves options.failure at its default.
    if (auto parsed = platform::DevIssuerSignIn::ParseFailure(failure))
        options.failure = *parsed;
    else
        engine::Logger::LogWarning("signin_failure=" + failure + " is not none, error or cancel; none");
    // The position in this list decides which parameter of SignInServices a provider fills below,
    // so the order matters. The last two slots each get an "apple" instance of their own.
    for (const char* provider : {"google", "facebook", "apple", "apple"})
        providers.push_back(std::make_unique<platform::DevIssuerSignIn>(provider, *signInSheet, options));
    signIn.emplace(platform::SignInServices{*providers[0], *providers[1], *providers[2], *providers[3],
                                            attribution, settings.Get("signin_google_web_client_id"),
                                            settings.Get("attribution_dev_key"),
                                            settings.Get("store_package_id")});
}

// Members are destroyed in the reverse of their declaration order: the renderer, sign-in, media
// and HTTP client go before the host, and the host before the ads and the save writer. Reordering
// the fields in the header changes the shutdown.
Runner::~Runner() = default;

bool Runner::Start() {
    // The folder problem is tested first because host is null in that case, and the short circuit
    // keeps it from being dereferenced.
    if (!dataFolderProblem.empty() || !host->Scenes().LoadScene(kFirstScene)) return false;
    // The stand-ins' ads are drawn by the app over its own screens, as a
    // phone's SDK draws them over the app.
    auto& adScreen = host->CreateObject("AdOverlay");
    // Keeps the overlay alive when a later scene load replaces the first scene.
    host->DontDestroyOnLoad(adScreen);
    adScreen.AddComponent<AdOverlay>(*ads, AlertFont(device));
    return true;
}

// Without a frame count this runs until the app quits; a count of 0 runs nothing. Quitting is
// tested only at the top of the loop, so when a window close arrives, that pass still runs its
// frame before the loop ends.
void Runner::RunFrames(std::optional<int> frames) {
    for (int i = 0; !host->QuitRequested() && (!frames || i < *frames); ++i) {
        PumpWindowEvents();
        // The SDKs' answers due by now are queued before the frame drains them.
        if (ads) ads->AdvanceTo(host->GetTime().unscaledTime);
        host->RunFrame();
    }
}

void Runner::PumpWindowEvents() {
    // Without a renderer there is no source of window events, and frames simply run without them.
    if (!renderer) return;
    renderer->SetTextInput(host->GetInput().TextInputWanted());
    // A close does not cut the loop short: the events after it still reach the input state.
    // Dropped files are handled afterwards, and one that comes while there is no GameContext is
    // not imported.
    for (const auto& event : renderer->PollEvents())
        if (!engine::ApplyWindowEvent(host->GetInput(), event)) host->Quit();
    // A card or a code dropped on the window is imported as --import would.
    for (const auto& dropped : renderer->TakeDrops())
        if (auto* context = Context()) context->ImportOutfit(dropped);
}

std::string Runner::Snapshot(const std::filesystem::path& file) {
    if (!renderer) return "there is no renderer (run with --headless)";
    auto* camera = engine::Camera::Main(*host);
    if (!camera) return "there is no main camera in the loaded scenes";
    return engine::Snapshot::Write(*camera, file);
}

// Steps the host directly instead of through RunFrames, so window events are not pumped and the ad
// SDKs' time does not advance.
int Runner::RunSnapshot(const std::filesystem::path& file, std::ostream& err) {
    host->RunFrame();
    // Counting starts at 1 because one frame has already run, which makes kSnapshotFrameLimit the
    // total. If no camera turns up, Snapshot reports it.
    for (int i = 1; i < kSnapshotFrameLimit && !host->QuitRequested() && !engine::Camera::Main(*host); ++i)
        host->RunFrame();
    if (auto failure = Snapshot(file); !failure.empty()) {
        err << "vestiqora: snapshot " << file.string() << ": " << failure << "\n";
        return 1;
    }
    return 0;
}

// Polls once per frame and answers whichever start-up screen is showing. If the model is already
// dressed no frame runs, so ExportGlb and Import can call this each time.
bool Runner::WaitForModel() {
    const auto dressed = [&] {
        auto* context = Context();
        return context && context->modelHandler && !context->Dressing().itemButtons.empty();
    };
    for (int i = 0; i < kModelFrameLimit && !host->QuitRequested() && !dressed(); ++i) {
        // Looked up again on every pass, since the context may be null until some frames have run.
        auto* context = Context();
        // A first run asks for the agreement: declined, the run stays offline.
        if (context && context->CurrentStateName == "UserAgree") context->HandleUIMessage("UserAgreeNO");
        if (context && context->CurrentStateName == "Title") context->HandleUIMessage("PlayButton");
        RunFrames(1);
    }
    // Tested once more because the loop may end on its limit, and the last frame may be the one
    // that dressed the model.
    return dressed();
}

std::string Runner::ExportGlb(const std::filesystem::path& file) {
    if (!WaitForModel())
        return "the model was not dressed within " + std::to_string(kModelFrameLimit) + " frames";
    // Context() needs no null check here: WaitForModel returned true only after finding one.
    const auto model = Context()->ExportModelFile();
    if (!model) return "the model could not be written (see the log)";
    // The error is not read: if the folder could not be made, opening the file fails and is
    // reported below.
    std::error_code error;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), error);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(model->bytes.data()),
              static_cast<std::streamsize>(model->bytes.size()));
    // Closing flushes the buffered bytes, so a full disk may show only now. The stream is
    // therefore tested after the close.
    out.close();
    if (!out) return "cannot write " + file.string();
    engine::Logger::Log("Export 3D : " + file.string() + ", " + std::to_string(model->counts.nodes) +
                        " nodes, " + std::to_string(model->counts.meshes) + " meshes, " +
                        std::to_string(model->counts.materials) + " materials");
    return {};
}

int Runner::RunExportGlb(const std::filesystem::path& file, std::ostream& err) {
    if (auto failure = ExportGlb(file); !failure.empty()) {
        err << "vestiqora: export-glb " << file.string() << ": " << failure << "\n";
        return 1;
    }
    return 0;
}

// Two separate answers: the returned text tells whether the import could run, and imported whether
// the outfit was accepted. A refused code gives an empty text with imported false.
std::string Runner::Import(const std::string& fileOrCode, bool& imported) {
    imported = false;
    if (!WaitForModel())
        return "the model was not dressed within " + std::to_string(kModelFrameLimit) + " frames";
    imported = Context()->ImportOutfit(fileOrCode);
    return {};
}

// Searches by object name on each call and returns null while the object or its component is
// absent, so callers test the result unless WaitForModel has just succeeded.
GameContext* Runner::Context() const {
    auto* object = host->Find("GameContext");
    return object ? object->GetComponent<GameContext>() : nullptr;
}

}  // namespace vestiqora
