// GameContext: the message popup, the title's login label, the music and the
// contact mail.
#include <array>

#include "app/core/GameContext.h"
#include "app/core/NotifyPopupPanel.h"
#include "app/core/UiObjects.h"
#include "app/persistence/SaveData.h"
#include "app/screens/NotifyPopup.h"
#include "app/styledb/StringFormat.h"
#include "app/styledb/StyleDB.h"
#include "engine/audio/AudioSource.h"
#include "engine/runtime/Logger.h"
#include "platform/links/LinkOpener.h"

namespace vestiqora {
namespace {

using engine::Logger;

constexpr int32_t kLoginLabel = 21;
constexpr int32_t kContactSubject = 25;
constexpr int32_t kContactBody = 26;

// The characters a URL may carry unescaped. Plain ranges are used so that the answer does not
// depend on the locale, as isalnum would.
bool IsUnreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~';
}

}  // namespace

// The callbacks also decide the buttons: with an OkCallback alone, the panel is told to show OK
// and no No button.
void GameContext::MessagePopup(const std::string& messageText, PopupCallback OkCallback,
                               PopupCallback NoCallback) {
    auto* popup =
        dynamic_cast<NotifyPopup*>(stateManager->GetState(static_cast<int32_t>(UIState::NotifyPopup)));
    if (!popup) return;
    // Read before the moves below, since a callback that was moved from no longer tells whether it
    // was set.
    const bool hasOk = static_cast<bool>(OkCallback);
    const bool hasNo = static_cast<bool>(NoCallback);
    // Both are replaced even when empty, so a message never runs a callback left from the one
    // before.
    popup->OkCallback = std::move(OkCallback);
    popup->NoCallback = std::move(NoCallback);
    if (auto* panel = notifyPopup ? notifyPopup->GetComponent<NotifyPopupPanel>() : nullptr)
        panel->SetState(messageText, hasNo, hasOk);
    else
        Logger::LogError("MessagePopup: notifyPopup has no NotifyPopupPanel");
    // Already up: the shown popup takes the new text and buttons in place.
    stateManager->PushState(static_cast<int32_t>(UIState::NotifyPopup));
}

void GameContext::MessagePopup(int32_t stringSetIndex, PopupCallback OkCallback, PopupCallback NoCallback) {
    MessagePopup(StyleDB::GetStringByIndex(stringSetIndex), std::move(OkCallback), std::move(NoCallback));
}

// Pops without checking which state is on top, so it is to be called only while the popup is the
// topmost one.
void GameContext::CloseMessagePopup() { stateManager->PopState(); }

// Shows the user ID held in the save, so SetUserID has to come first, as in OnUserInfoFromServer.
// In offline mode the label keeps its text.
void GameContext::SetLoginState() {
    auto* login = titlePanel ? titlePanel->Find("Login") : nullptr;
    auto* label = login ? login->GetComponentInChildren<engine::Text>(true) : nullptr;
    if (!label || save->IsOfflineMode()) return;
    label->SetText(FormatString(StyleDB::GetStringByIndex(kLoginLabel), {save->UserID()}));
}

// Acts on the audio source at once and stores nothing; the choice itself is not remembered here.
void GameContext::BgmSetting(bool setting) {
    auto* music =
        audioSources.empty() ? nullptr : audioSources[static_cast<std::size_t>(SoundCase::BGM)].Get();
    if (!music) return;
    if (setting)
        music->Play();
    else
        music->Stop();
}

void GameContext::SendMailContact() {
    const std::string subject = StyleDB::GetStringByIndex(kContactSubject);
    const std::string version = "Version : " + services.info.version;
    const std::string user = save->UserID().empty() ? "Guest" : save->UserID();
    // The order of the arguments matters: the version fills the first placeholder of the text, the
    // user the second. An account without an ID is written as "Guest".
    const std::string body = FormatString(StyleDB::GetStringByIndex(kContactBody), {version, user});
    // Subject and body are escaped separately, since a raw "&" in either would end that field of
    // the link. The separators themselves must stay unescaped.
    services.links.OpenURL("mailto:" + services.info.supportAddress + "?subject=" + EscapeURL(subject) +
                           "&body=" + EscapeURL(body));
}

// Spaces come out as "%20", never "+": mail apps read "+" literally.
std::string GameContext::EscapeURL(std::string_view url) {
    static constexpr std::array<char, 16> kHex{'0', '1', '2', '3', '4', '5', '6', '7',
                                               '8', '9', 'A', 'B', 'C', 'D', 'E', 'F'};
    std::string out;
    // Works on bytes, not characters, so a UTF-8 letter gives several escapes: "é" is C3 A9 and
    // becomes "%C3%A9".
    for (const char raw : url) {
        // char may be signed; without the cast a byte above 0x7F could give a negative index into
        // kHex.
        const auto c = static_cast<unsigned char>(raw);
        if (IsUnreserved(c)) {
            out += raw;
            continue;
        }
        out += '%';
        // High half first: "&" is 0x26, so 2 and then 6 give "%26".
        out += kHex[c >> 4];
        out += kHex[c & 0x0F];
    }
    return out;
}

}  // namespace vestiqora
