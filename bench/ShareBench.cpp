// The outfit leaving and entering the app, on the shipped character wearing
// a full outfit: the 3D export (budget 200 ms), an outfit card written
// (50 ms), and an import checked and worn (one 33 ms frame).
#include <benchmark/benchmark.h>

#include "app/core/AppComponents.h"
#include "app/model/ModelHandler.h"
#include "app/persistence/SaveData.h"
#include "app/share/OutfitCard.h"
#include "app/share/OutfitCode.h"
#include "app/share/OutfitImport.h"
#include "app/styledb/StyleDB.h"
#include "engine/host/Host.h"
#include "engine/render/Texture.h"
#include "engine/resources/GltfWriter.h"
#include "engine/runtime/Clock.h"
#include "engine/runtime/ResourceStore.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/FontLibrary.h"
#include "support/FakeServices.h"

namespace {

// Every kind the catalogue has items of, none from a content package.
constexpr std::string_view kFullOutfit = "07PZZRFZPYEJKH5AFFS7S1MJMV89MBTVJQ6NX8ZYD6DH879HJ89AC4R0D6Q3N5G";

struct DressedRoom {
    DressedRoom() : store(VQ_CONTENT_DIR), host(store, clock), fonts(store) {
        vestiqora::RegisterAppComponents(host.Registry(), fakes.services);
        vestiqora::StyleDB::LoadDB(store);
        host.Scenes().LoadScene("RoomScene");
        save =
            &host.CreateObject("Persistence")
                 .AddComponent<vestiqora::SaveData>(fakes.saveGames, fakes.preferences, fakes.reachability);
        save->LoadAccount();
        save->Load(vestiqora::SaveData::kSaveFileName);
        model = host.Instantiate(*store.LoadTemplate("Character/Girl 01"));
        handler = model->GetComponent<vestiqora::ModelHandler>();
        handler->SetOutfit(save);
        host.RunFrame();
        // The result is dereferenced without a test, so kFullOutfit must stay a code that FromText
        // accepts.
        outfit = *vestiqora::OutfitCode::FromText(kFullOutfit).outfit;
        // Keeps save in step with what Dress puts on the model, since the import checks below are
        // given save.
        save->ReplaceOutfit(outfit);
        Dress();
    }
    // Puts on the stored outfit from scratch: everything comes off first, so nothing from the
    // previous outfit stays, then the positions whose id is not -1 are attached. The closing frame
    // belongs to the cost BM_ImportAndDress measures.
    void Dress() {
        handler->RemoveAll();
        for (const auto& state : outfit.itemStates)
            if (state.equipItemID != -1) handler->AttachItem(state.equipItemID, state.equipItemType);
        host.RunFrame();
    }

    // Declared first and so destroyed last: the components registered with host were given these
    // services.
    testsupport::FakeServices fakes;
    engine::ResourceStore store;
    engine::SimulatedClock clock;
    engine::Host host;
    engine::FontLibrary fonts;
    vestiqora::SaveData* save = nullptr;
    engine::GameObject* model = nullptr;
    vestiqora::ModelHandler* handler = nullptr;
    vestiqora::SaveContext outfit;
};

void BM_ExportFullOutfit(benchmark::State& state) {
    DressedRoom room;
    std::size_t bytes = 0;
    // No frame runs between passes, so the same pose is exported again and again; bytes keeps the
    // size of the last file.
    for (auto _ : state) {
        std::string problem;
        const auto file = engine::GltfWriter::Write(*room.model, problem);
        if (!file) {
            // SkipWithError does not leave the loop by itself, hence the return, which also keeps
            // file from being dereferenced when empty.
            state.SkipWithError(problem.c_str());
            return;
        }
        bytes = file->bytes.size();
    }
    state.counters["file_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_ExportFullOutfit)->Unit(benchmark::kMillisecond);

void BM_WriteCard(benchmark::State& state) {
    DressedRoom room;
    // Width × height × 4 bytes, 252,000 in all, each set to 180, so the picture is one flat
    // colour.
    const engine::Texture thumbnail("thumbnail", 210, 300, std::vector<std::uint8_t>(210 * 300 * 4, 180));
    for (auto _ : state) {
        std::string problem;
        benchmark::DoNotOptimize(
            vestiqora::OutfitCard::Make(room.outfit, &thumbnail, "2026-12-25", room.fonts, problem));
    }
}
BENCHMARK(BM_WriteCard)->Unit(benchmark::kMillisecond);

void BM_CheckCode(benchmark::State& state) {
    DressedRoom room;
    // Times the check alone: the result is dropped and the model is not touched.
    for (auto _ : state) benchmark::DoNotOptimize(vestiqora::OutfitImport::FromCode(kFullOutfit, *room.save));
}
BENCHMARK(BM_CheckCode)->Unit(benchmark::kMicrosecond);

void BM_CheckCard(benchmark::State& state) {
    DressedRoom room;
    const engine::Texture thumbnail("thumbnail", 210, 300, std::vector<std::uint8_t>(210 * 300 * 4, 180));
    std::string problem;
    // The card is made once, before the loop, so that writing it is not timed; it is dereferenced
    // at once, so Make has to succeed here.
    const auto card =
        *vestiqora::OutfitCard::Make(room.outfit, &thumbnail, "2026-12-25", room.fonts, problem);
    for (auto _ : state) benchmark::DoNotOptimize(vestiqora::OutfitImport::FromCard(card, *room.save));
}
BENCHMARK(BM_CheckCard)->Unit(benchmark::kMicrosecond);

// What an import costs the main thread after its checks: the outfit taken
// off and the imported one put on, and the frame that follows.
void BM_ImportAndDress(benchmark::State& state) {
    DressedRoom room;
    for (auto _ : state) {
        // The result is not what gets worn: Dress uses room.outfit, which was decoded from this
        // same code, so the work matches. The check is timed along with the dressing; BM_CheckCode
        // shows its share.
        benchmark::DoNotOptimize(vestiqora::OutfitImport::FromCode(kFullOutfit, *room.save));
        room.Dress();
    }
}
BENCHMARK(BM_ImportAndDress)->Unit(benchmark::kMillisecond);

}  // namespace
