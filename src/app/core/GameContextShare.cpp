// GameContext: the outfit leaving and entering the app. Outfit cards of a
// saved slot into the gallery and the share sheet, and imports of a card
// file or an outfit code, checked whole before anything changes.
#include <cctype>
#include <chrono>
#include <cstdio>

#include "app/capture/GifScreenShot.h"
#include "app/core/GameContext.h"
#include "app/model/ModelHandler.h"
#include "app/persistence/SaveData.h"
#include "app/share/OutfitCard.h"
#include "app/share/OutfitCode.h"
#include "app/share/OutfitImport.h"
#include "app/styledb/StringFormat.h"
#include "app/styledb/StyleDB.h"
#include "engine/render/Texture.h"
#include "engine/runtime/Logger.h"
#include "engine/scene/SceneHost.h"
#include "engine/ui/FontLibrary.h"
#include "platform/alert/NativeAlert.h"
#include "platform/device/DeviceInfo.h"
#include "platform/device/WallClock.h"
#include "platform/files/ReadTextFile.h"
#include "platform/gallery/GalleryWriter.h"
#include "platform/pasteboard/Pasteboard.h"
#include "platform/share/ShareSheet.h"

namespace vestiqora {
namespace {

using engine::Logger;

// A card is a small picture; anything much larger is not one.
constexpr std::size_t kMaxCardBytes = 16u << 20;

// An empty list gives an empty text, which ImportOutfit uses as the sign that there are no items
// to name.
std::string Joined(const std::vector<std::string>& items) {
    std::string text;
    for (const auto& item : items) text += (text.empty() ? "" : ", ") + item;
    return text;
}

// A file manager's link writes "%20" for a space; a malformed escape stays as it is.
std::string PercentDecoded(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto hex = [&](std::size_t at) {
            return std::isxdigit(static_cast<unsigned char>(text[at])) != 0;
        };
        // Both digits must exist and be hexadecimal, so "100%" passes unchanged and stoi below
        // cannot throw.
        if (text[i] == '%' && i + 2 < text.size() && hex(i + 1) && hex(i + 2)) {
            out.push_back(static_cast<char>(std::stoi(std::string(text.substr(i + 1, 2)), nullptr, 16)));
            // Together with the loop's own step this passes over all three characters. Decoded
            // text is not read again: "%2520" becomes "%20", not a space.
            i += 2;
        } else {
            out.push_back(text[i]);
        }
    }
    return out;
}

}  // namespace

// The empty callback means that nothing follows from the answer.
void GameContext::Notice(const std::string& text) { services.alert.Show("Notice", text, {"OK"}, {}); }

// Takes a file path or an outfit code and returns true only once the outfit has been replaced.
// Everything that can refuse comes before the first change, so a refusal leaves model, record and
// file as they were.
bool GameContext::ImportOutfit(const std::string& fileOrCode) {
    if (!save) return false;
    // With an error code, a text that cannot be a path makes the test answer false instead of
    // throwing, and it can still be tried as a code.
    std::error_code error;
    const bool isFile = std::filesystem::is_regular_file(fileOrCode, error);
    OutfitImport::Result result;
    if (isFile) {
        std::string problem;
        const auto bytes = platform::ReadTextFile(fileOrCode, problem, kMaxCardBytes);
        if (!bytes) {
            result.notice = OutfitImport::kNoOutfit;
            result.detail = fileOrCode + ": " + problem;
        } else {
            result = OutfitImport::FromCard(std::as_bytes(std::span(*bytes)), *save);
        }
    } else if (fileOrCode.find('/') != std::string::npos || fileOrCode.ends_with(".png")) {
        // Meant as a file, not a code: say so rather than that a code is damaged.
        result.notice = OutfitImport::kNoOutfit;
        result.detail = fileOrCode + ": no such file";
    } else {
        result = OutfitImport::FromCode(fileOrCode, *save);
    }
    // Text and notice are made here for both outcomes. After a success, items names the locked
    // pieces that were left out.
    const std::string items = Joined(result.items);
    const std::string notice = FormatString(StyleDB::GetStringByIndex(result.notice), {items});
    if (result.Refused()) {
        Logger::LogError("Import refused : " + result.detail + (items.empty() ? "" : " (" + items + ")"));
        Notice(notice);
        return false;
    }
    // Tested before RemoveAll, so the model is not stripped when there is no outfit to replace.
    if (!save->CurrentContext()) {
        Logger::LogError("Import refused : no outfit loaded yet");
        return false;
    }
    // The order matters: the old items leave the model, the record is replaced, and InitItems
    // dresses the model from the new record. The save comes last, so the file matches what is
    // worn. result.outfit is moved from and must not be used afterwards.
    if (modelHandler) modelHandler->RemoveAll();
    save->ReplaceOutfit(std::move(*result.outfit));
    InitItems();
    save->Save(SaveData::kSaveFileName, MainCameraPose());
    Logger::Log("Outfit imported" + (items.empty() ? std::string() : ", locked and not worn: " + items));
    Notice(notice);
    return true;
}

bool GameContext::ImportFromPasteboard() {
    // A missing pasteboard is handled like an empty one.
    auto text = services.pasteboard ? services.pasteboard->Text() : std::nullopt;
    // Copied text often ends in a line break, which would keep a path from matching its file. Only
    // the end is trimmed.
    while (text && !text->empty() && (text->back() == '\n' || text->back() == '\r' || text->back() == ' '))
        text->pop_back();
    if (!text || text->empty()) {
        Logger::LogError("Import refused : nothing was copied");
        Notice(StyleDB::GetStringByIndex(OutfitImport::kNoOutfit));
        return false;
    }
    constexpr std::string_view kFileLink = "file://";
    if (text->starts_with(kFileLink)) text = PercentDecoded(std::string_view(*text).substr(kFileLink.size()));
    return ImportOutfit(*text);
}

// A slot that yields no outfit returns false without a notice. Later failures are both logged and
// shown.
bool GameContext::ShareCard(int32_t slot) {
    if (!save) return false;
    const auto outfit = save->PeekSlot(slot);
    if (!outfit) return false;
    // Made for the first card and kept for later ones.
    if (!cardFonts) cardFonts = std::make_unique<engine::FontLibrary>(GetHost().Resources());
    // May be null, in which case the card is made without a picture handed in. The pointer is held
    // here so that the image outlives the call to Make.
    const auto thumbnail = save->SavedScreenShot(slot);
    // Taken from local time, so the card bears the user's own calendar day and not the UTC one.
    const std::chrono::year_month_day today{std::chrono::floor<std::chrono::days>(LocalNow())};
    char date[16];
    std::snprintf(date, sizeof date, "%04d-%02u-%02u", static_cast<int>(today.year()),
                  static_cast<unsigned>(today.month()), static_cast<unsigned>(today.day()));
    std::string problem;
    const auto card = OutfitCard::Make(*outfit, thumbnail.get(), date, *cardFonts, problem);
    // path stays empty both when the card could not be made and when the gallery refused it. An
    // empty problem tells the second case apart in the log.
    const auto path =
        card ? services.gallery.SaveFile(*card, GifScreenShot::kAlbum,
                                         "Card_" + mediaNames.Stamp(LocalMilliseconds(), true), ".png")
             : std::nullopt;
    if (!path) {
        Logger::LogError("ShareCard : slot " + std::to_string(slot) + " : " +
                         (problem.empty() ? "the gallery did not take the card" : problem));
        Notice(StyleDB::GetStringByIndex(kCardFailed));
        return false;
    }
    Logger::Log("Outfit card saved : " + *path);
    auto& sheet = services.share;
    // The sheet is reached by reference and used again for each share, so it is emptied before the
    // new file goes in.
    sheet.Clear();
    sheet.SetTitle("Vestiqora");
    sheet.SetSubject("");
    sheet.AddFile(*path, "image/png");
    sheet.Share();
    // The card is already saved and shared by now, so a failure to make the code does not fail the
    // call; the notice then carries an empty code.
    const auto code = OutfitCode::ToText(*outfit, problem).value_or("");
    Notice(FormatString(StyleDB::GetStringByIndex(kCardSaved), {code}));
    return true;
}

// Builds the file in memory and writes nothing to storage. Failures are logged here, so a caller
// needs only to test the result.
std::optional<engine::GltfWriter::Result> GameContext::ExportModelFile() {
    if (!targetModel) {
        Logger::LogError("Export 3D : there is no model");
        return std::nullopt;
    }
    std::string problem;
    auto file = engine::GltfWriter::Write(*targetModel, problem);
    if (!file) Logger::LogError("Export 3D : " + problem);
    return file;
}

bool GameContext::ExportModel() {
    const auto file = ExportModelFile();
    // A failed export and a refused save end in the same notice; only the export failure has left
    // its cause in the log.
    const auto path =
        file ? services.gallery.SaveFile(file->bytes, GifScreenShot::kAlbum,
                                         "Photo_" + mediaNames.Stamp(LocalMilliseconds(), true), ".glb")
             : std::nullopt;
    if (!path) {
        Notice(StyleDB::GetStringByIndex(kModelFailed));
        return false;
    }
    Logger::Log("3D model saved : " + *path);
    Notice(StyleDB::GetStringByIndex(kModelSaved));
    return true;
}

// Like LocalNow, but cut to milliseconds, so that names of files made within the same second can
// differ. The value is local wall time and serves for names only.
platform::MediaFileNames::LocalTime GameContext::LocalMilliseconds() const {
    const auto now = std::chrono::floor<std::chrono::milliseconds>(services.clock.Now());
    return platform::MediaFileNames::LocalTime{now.time_since_epoch() + services.device.UtcOffset()};
}

}  // namespace vestiqora
