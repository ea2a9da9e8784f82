// One run of the app: settings, device services, the content store, the
// scene host with the engine's and the app's components, and the first
// scene. Drives frames for the command line and for session scripts.
#pragma once

#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include "app/core/AppServices.h"
#include "app/core/InAppAlert.h"
#include "app/core/SignInSheet.h"
#include "engine/audio/AudioDevice.h"
#include "engine/host/Host.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/Clock.h"
#include "engine/runtime/ResourceStore.h"
#include "main/RunnerOptions.h"
#include "platform/ads/DesktopAdSdks.h"
#include "platform/device/DeviceInfo.h"
#include "platform/http/CurlHttpClient.h"
#include "platform/links/DesktopLinkOpener.h"
#include "platform/media/DesktopMediaServices.h"
#include "platform/network/DesktopNetworkReachability.h"
#include "platform/pasteboard/DesktopPasteboard.h"
#include "platform/settings/Settings.h"
#include "platform/signin/DesktopAttribution.h"
#include "platform/signin/DevIssuerSignIn.h"
#include "platform/signin/SignInServices.h"
#include "platform/storage/BackgroundSaveWriter.h"
#include "platform/storage/FileSaveGameSerializer.h"
#include "platform/storage/SqlitePreferenceStore.h"

namespace vestiqora {

class GameContext;

class Runner {
public:
    static constexpr std::string_view kFirstScene = "MainScene";
    // Frames a start-up snapshot waits at most for the first scene's main camera.
    static constexpr int kSnapshotFrameLimit = 300;

    explicit Runner(const RunnerOptions& options);
    ~Runner();

    // Loads the first scene; false after logging when the data folder or the
    // scene is unusable. Without a usable data folder nothing else is built,
    // and nothing but Start may be called.
    bool Start();
    // Runs frames until the app quits or `frames` is reached (if set).
    void RunFrames(std::optional<int> frames);

    // Draws the main camera at the screen size into a PNG file (relative to
    // the current folder); empty on success, else what went wrong.
    std::string Snapshot(const std::filesystem::path& file);
    // --snapshot: runs the first frames until the first scene shows a main
    // camera, then writes file. 0 on success, 1 after reporting on err.
    int RunSnapshot(const std::filesystem::path& file, std::ostream& err);

    // Frames the model may take to be dressed after the title is left.
    static constexpr int kModelFrameLimit = 300;
    // Leaves the title for the dressing screen when still there (a first
    // run's agreement declined, so the run stays offline) and runs frames
    // until the room's model is dressed; false when it never is.
    bool WaitForModel();
    // The dressed model as a binary glTF file (relative to the current
    // folder); empty on success, else what went wrong.
    std::string ExportGlb(const std::filesystem::path& file);
    // --export-glb: 0 on success, 1 after reporting on err.
    int RunExportGlb(const std::filesystem::path& file, std::ostream& err);
    // --import and the script's import: the outfit of a card file or a code
    // checked and worn once the model is dressed (imported tells whether it
    // was taken); empty when the import ran, else why it could not.
    std::string Import(const std::string& fileOrCode, bool& imported);

    engine::Host& GetHost() { return *host; }
    // nullptr without --headless, or when no OpenGL context could be made.
    engine::Renderer* GetRenderer() const { return renderer.get(); }
    GameContext* Context() const;
    // The desktop's alert dialog, drawn in the UI tree.
    InAppAlert& Alert() { return *alert; }
    // The desktop's sign-in question, drawn in the UI tree.
    SignInSheet& SignIn() { return *signInSheet; }
    // The ad SDK stand-ins, which scripts steer.
    platform::DesktopAdSdks& AdSdks() { return *ads; }
    const platform::Settings& GetSettings() const { return settings; }
    const std::filesystem::path& DataFolder() const { return dataFolder; }

private:
    // Hands what the window reported to the input state; a close quits.
    void PumpWindowEvents();
    void MakeSignInServices();

    platform::Settings settings;
    std::filesystem::path dataFolder;
    std::string dataFolderProblem;  // empty when the folder is usable
    platform::DesktopDeviceInfo device;
    // Made only in a usable data folder, so their own checks stay quiet.
    std::optional<platform::FileSaveGameSerializer> saveGames;
    // What the app saves through: the durable writes happen off the main
    // thread. Destroyed after the host, so the app's last saves are written.
    std::optional<platform::BackgroundSaveWriter> saveWriter;
    std::optional<platform::SqlitePreferenceStore> preferences;
    platform::DesktopNetworkReachability reachability;
    platform::DesktopLinkOpener links;
    platform::DesktopPasteboard pasteboard;
    engine::ResourceStore resources;
    std::unique_ptr<engine::Clock> clock;
    // The ad SDK stand-ins outlive the host: the adapters in it stop their
    // events as they go, then the SDK threads end.
    std::unique_ptr<platform::DesktopAdSdks> ads;
    // Sounds need their device before the first scene's sources wake up.
    std::unique_ptr<engine::AudioDevice> audio;
    std::optional<engine::AudioDevice::Scope> audioScope;
    std::unique_ptr<engine::Host> host;
    // The alert draws in the host's UI, so both come after the host.
    std::unique_ptr<InAppAlert> alert;
    // Posts into the host's main-thread queue: destroyed (and its worker
    // joined) before the host.
    std::unique_ptr<platform::CurlHttpClient> http;
    // The media services post to the host and answer through the alert.
    std::unique_ptr<platform::DesktopMediaServices> media;
    // The providers answer from their own threads into the host's queue, and
    // the sheet draws in its UI: after the host, so destroyed before it.
    std::unique_ptr<SignInSheet> signInSheet;
    std::vector<std::unique_ptr<platform::DevIssuerSignIn>> providers;
    platform::DesktopAttribution attribution;
    std::optional<platform::SignInServices> signIn;
    std::optional<AppServices> services;
    std::unique_ptr<engine::Renderer> renderer;  // after host: destroyed before it
};

}  // namespace vestiqora
