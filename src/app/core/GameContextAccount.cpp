// GameContext: the server fetch of a signed-in account at start-up, the
// server's answer with the user record, and the daily reward's due date,
// which is measured on the server's day.
#include "app/core/GameContext.h"
#include "app/online/SocialLogin.h"
#include "app/online/UserAccountManager.h"
#include "app/persistence/SaveData.h"
#include "engine/runtime/Logger.h"
#include "engine/scene/GameObject.h"

namespace vestiqora {

using engine::Logger;

void GameContext::FetchSignedInAccount() {
    if (!save || save->IsOfflineMode() || save->UserEmail().empty()) return;
    auto* account = GetGameObject().GetComponent<UserAccountManager>();
    auto* social = GetGameObject().GetComponent<SocialLogin>();
    if (!account || !social) return;
    Logger::Log("LoadAccountInfo : fetching the signed-in account");
    account->Initilize(save->UserEmail(), save->LoginAccountType());
    account->OnUserInfoGet = [this](const std::string& userID, const std::vector<std::string>& items) {
        OnUserInfoFromServer(userID, items);
    };
    // The server takes no request without the provider's token, which a
    // new run has to ask the provider for again.
    const engine::Handle<UserAccountManager> server{account};
    social->RestoreSession(save->LoginAccountType(), save->UserEmail(), [server](bool signedIn) {
        if (!server) return;
        if (!signedIn) {
            Logger::LogWarning("LoadAccountInfo : the stored account could not be signed in again");
            return;
        }
        server->GetUserInfo();
        server->GetServerTime();
    });
}

void GameContext::OnUserInfoFromServer(const std::string& userID, const std::vector<std::string>& userItems) {
    if (!save) return;
    save->SetUserID(userID);
    save->ClearPurchasedItems();
    for (const auto& code : userItems) save->PurchasedItem(code, false);
    save->SaveAccount();
    SetLoginState();
}

GameContext::DateTime GameContext::ServerTime() const {
    const auto* account = GetGameObject().GetComponent<UserAccountManager>();
    return account ? account->ServerTime() : kNoServerTime;
}

bool GameContext::IsDailyRewardAvailable() const {
    if (!save) return false;
    const auto span = ServerTime() - save->LastRewardTime();
    return std::chrono::duration_cast<std::chrono::days>(span).count() > 0;
}

}  // namespace vestiqora
