// The character at work: putting on one item of each kind the content has,
// a frame of the dressed model (animators, spring bones, look-at), and the
// same frame drawn off-screen at 1080x1920.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "app/core/AppComponents.h"
#include "app/core/AppServices.h"
#include "app/core/InAppAlert.h"
#include "app/model/ModelHandler.h"
#include "app/persistence/SaveData.h"
#include "app/styledb/StyleDB.h"
#include "engine/host/Host.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/Clock.h"
#include "engine/runtime/ResourceStore.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "platform/device/DeviceInfo.h"
#include "platform/links/DesktopLinkOpener.h"
#include "platform/media/DesktopMediaServices.h"
#include "platform/network/DesktopNetworkReachability.h"
#include "platform/storage/FileSaveGameSerializer.h"
#include "platform/storage/SqlitePreferenceStore.h"

namespace {

// The room scene with the shipped character wearing the default outfit.
struct Room {
    // Initialisers run in member order, so the comma expression given to saveGames empties what an
    // earlier run left in folder before either store is built on it. The lambda handed to media
    // touches host only when it is called.
    Room()
        : folder(std::filesystem::temp_directory_path() / "vq-model-bench"),
          saveGames((std::filesystem::remove_all(folder), folder)),
          preferences(folder),
          reachability(false),
          store(VQ_CONTENT_DIR),
          host(store, clock),
          alert(host, "font/NanumGothic"),
          media(folder / "Pictures", folder / "gif", platform::PermissionState::Granted, alert,
                [this](std::function<void()> work) { host.MainThread().Post(std::move(work)); }, {}),
          services{device,      saveGames,     preferences, reachability,      links,     alert,
                   media.clock, media.gallery, media.share, media.permissions, media.gif, {}} {
        // Component types and the item database are in place before the scene loads and the
        // character is instantiated; the ModelHandler fetched below is used without a null test.
        vestiqora::RegisterAppComponents(host.Registry(), services);
        vestiqora::StyleDB::LoadDB(store);
        host.GetTime().targetFrameRate = 30;
        host.Scenes().LoadScene("RoomScene");
        save = &host.CreateObject("Persistence")
                    .AddComponent<vestiqora::SaveData>(saveGames, preferences, reachability);
        save->LoadAccount();
        save->Load(vestiqora::SaveData::kSaveFileName);
        model = host.Instantiate(*store.LoadTemplate("Character/Girl 01"));
        handler = model->GetComponent<vestiqora::ModelHandler>();
        handler->SetOutfit(save);
        host.RunFrame();
        // The range 0 to 39 need not match the number of positions: a null state is passed over
        // like one whose id is -1. Id 0 passes the test, as it is a real item.
        for (int pos = 0; pos < 40; ++pos)
            if (const auto* state = save->GetItemState(pos); state && state->equipItemID != -1)
                handler->AttachItem(state->equipItemID, state->equipItemType);
        handler->SetDefaultItem();
        host.RunFrame();
    }
    // The constructor clears the same path, so a run that ended before reaching this still leaves
    // the next one an empty folder.
    ~Room() { std::filesystem::remove_all(folder); }

    // Declaration order is construction order here: folder comes before the stores, store and
    // clock before host, host before alert and media, and services last. Destruction runs
    // backwards, so host is still alive while media and alert go.
    std::filesystem::path folder;
    platform::DesktopDeviceInfo device;
    platform::FileSaveGameSerializer saveGames;
    platform::SqlitePreferenceStore preferences;
    platform::DesktopNetworkReachability reachability;
    platform::DesktopLinkOpener links;
    engine::ResourceStore store;
    engine::SimulatedClock clock;
    engine::Host host;
    vestiqora::InAppAlert alert;
    platform::DesktopMediaServices media;
    vestiqora::AppServices services;
    // Borrowed pointers to objects made through host, set in the constructor body; Room never
    // deletes them.
    vestiqora::SaveData* save = nullptr;
    engine::GameObject* model = nullptr;
    vestiqora::ModelHandler* handler = nullptr;
};

// Building the Room is not timed. The first pass replaces what the default outfit wears there;
// later passes ask for the item the previous pass put on. The result includes a whole frame, not
// the attachment alone.
void BM_PutOnItem(benchmark::State& state, int id, const char* type) {
    Room room;
    for (auto _ : state) {
        room.handler->AttachItem(id, type);
        room.host.RunFrame();  // the replaced object is destroyed at the end of the frame
    }
}
BENCHMARK_CAPTURE(BM_PutOnItem, hair_with_spring_bones, 32, "hair")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PutOnItem, top_with_collar, 102, "shirts")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PutOnItem, skirt, 158, "skirts")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PutOnItem, hat, 109, "hat")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PutOnItem, background, 0, "bg")->Unit(benchmark::kMillisecond);
// The heaviest of the catalogue: the fishnet tights (two layers over the
// legs), the drill curls (the most hair triangles, two spring chains) and
// the idol dress with its collar.
BENCHMARK_CAPTURE(BM_PutOnItem, heaviest_socks, 255, "socks")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PutOnItem, heaviest_hair, 45, "hair")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PutOnItem, onepiece_with_collar, 201, "onepiece")->Unit(benchmark::kMillisecond);

// No renderer is made, so nothing is drawn. Look-at is switched on here but not in the drawn case,
// so the two results differ by more than the drawing.
void BM_DressedModelFrame(benchmark::State& state) {
    Room room;
    room.handler->ToggleLookAtCamera(true);
    for (auto _ : state) room.host.RunFrame();
}
BENCHMARK(BM_DressedModelFrame)->Unit(benchmark::kMillisecond);

void BM_DressedModelFrameDrawn(benchmark::State& state) {
    Room room;
    // Declared after room, so the renderer is destroyed while its host still exists. The loop
    // calls RunFrame alone; the drawing happens inside it because the renderer was created on that
    // host.
    auto renderer = engine::Renderer::CreateOffscreen(room.host);
    if (!renderer) {
        state.SkipWithError("no off-screen context");
        return;
    }
    renderer->SetScreenSize(1080, 1920);
    for (auto _ : state) room.host.RunFrame();
}
BENCHMARK(BM_DressedModelFrameDrawn)->Unit(benchmark::kMillisecond);

}  // namespace
