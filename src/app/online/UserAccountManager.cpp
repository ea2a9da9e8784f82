/*
 * Sends the account's requests and applies the replies. Each request goes out through Connect with
 * its packet id as the tag and comes back to OnRequestFinished, which sorts by transport state and
 * passes successes to HandleUser for decoding and dispatch. Initilize must come before
 * GetUserInfo, as it sets the key and platform; the user-info reply then fills userID, which the
 * save-data requests carry. Failed requests meet in NoticeFailure, which decides whether the user
 * sees an alert.
 */
#include "app/online/UserAccountManager.h"

#include <cctype>

#include "app/persistence/SaveData.h"
#include "app/styledb/StyleDB.h"
#include "codec/UserSaveDataRules.h"
#include "engine/runtime/Logger.h"
#include "platform/alert/NativeAlert.h"
#include "platform/device/DeviceInfo.h"

namespace vestiqora {
namespace {

using engine::Logger;
using platform::HttpRequestState;

// "2021-06-01" as a date; nullopt for anything else.
std::optional<std::chrono::year_month_day> CalendarDate(std::string_view text) {
    // The length and both dashes are settled first, so the loop below reads only positions that
    // exist.
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
    int parts[3] = {};
    const std::pair<std::size_t, std::size_t> fields[] = {{0, 4}, {5, 2}, {8, 2}};
    for (int i = 0; i < 3; ++i) {
        for (std::size_t c = fields[i].first; c < fields[i].first + fields[i].second; ++c) {
            if (!std::isdigit(static_cast<unsigned char>(text[c]))) return std::nullopt;
            // Builds the number digit by digit: "2021" gives 2, 20, 202, 2021.
            parts[i] = parts[i] * 10 + (text[c] - '0');
        }
    }
    const std::chrono::year_month_day date{std::chrono::year{parts[0]},
                                           std::chrono::month{static_cast<unsigned>(parts[1])},
                                           std::chrono::day{static_cast<unsigned>(parts[2])}};
    // Digits alone do not make a date: 2021-02-30 or a month 13 gets this far and is refused here.
    if (!date.ok()) return std::nullopt;
    return date;
}

}  // namespace

UserAccountManager* UserAccountManager::instance = nullptr;

UserAccountManager::UserAccountManager(platform::HttpClient& http, ServerSettings settings,
                                       platform::NativeAlert& alert, const platform::DeviceInfo& device)
    : server(http, std::move(settings)), alert(alert), device(device) {
    instance = this;
}

UserAccountManager::~UserAccountManager() {
    // An older manager destroyed after a newer one was created must not clear the newer one's
    // entry.
    if (instance == this) instance = nullptr;
}

void UserAccountManager::Initilize(std::string mail, int32_t platformID) {
    // Another account: the old account's user id must not go out with the
    // new account's requests before the server has named the new one.
    if (mail != userMail && !userID.empty()) {
        Logger::Log("Initilize : another account; user id " + userID + " dropped");
        userID.clear();
    }
    userMail = std::move(mail);
    PlatformID = platformID;
    Logger::Log("Initilize : " + userMail);
}

// The key and type come from the caller and are not stored. HandleRegist follows up with
// GetUserInfo, which uses the values Initilize stored, so both must name the same account.
void UserAccountManager::RegistUser(const std::string& userEMail, int32_t accoutType) {
    Logger::Log("Regist User : " + userEMail + " platform : " + std::to_string(accoutType));
    SendUerInfoRegist packet;
    packet.userkey = userEMail;
    packet.platformid = accoutType;
    Connect(PID::USERINFO_REGIST, packet);
}

void UserAccountManager::GetUserInfo() {
    Logger::Log("Get User Info: " + userMail + " platform : " + std::to_string(PlatformID));
    SendUserInfoGet packet;
    packet.userkey = userMail;
    packet.platformid = PlatformID;
    Connect(PID::USERINFO_GET, packet);
}

void UserAccountManager::GetServerTime() {
    SendUserTimeInfo packet;
    packet.userkey = userMail;
    Connect(PID::USER_TIME_GET, packet);
}

// Gathers the loaded account's values into one copy and sends it as JSON text in the string member
// savedata. The reply carries no copy back for use here; HandleSaveDataSet only turns its status
// into an alert.
void UserAccountManager::SendSaveData() {
    auto* save = SaveData::Instance();
    if (!save) {
        Logger::LogError("SendSaveData : the account is not loaded");
        return;
    }
    UserSaveData copy;
    copy.coin = save->Coin();
    copy.saveOpen = save->UnlockedSaveSlot();
    copy.itemlist = save->PurchasedItems();
    save->GetItemStamps(copy.stampIDList, copy.stampCounts);
    save->GetEnableItems(copy.enableItemKey, copy.enableItemValue);
    copy.pallateOpenList = save->UnlockCustomColorIndices();
    SendUserSaveData packet;
    // Still empty when no user-info reply has been accepted for this account yet; HaveUserID
    // tells.
    packet.userid = userID;
    packet.platformid = PlatformID;
    packet.savedata = ValidateServerManager::GetJSonString(copy);
    Logger::Log("send save data : " + packet.savedata);
    Connect(PID::USER_SAVEDATA_SET, packet);
}

void UserAccountManager::GetSaveData() {
    SendUserSaveDataGet packet;
    packet.userid = userID;
    packet.platformid = PlatformID;
    Connect(PID::USER_SAVEDATA_GET, packet);
}

bool UserAccountManager::IsUserInfoPacket(PID pid) {
    switch (pid) {
        case PID::USERINFO_REGIST:
        case PID::USERINFO_GET:
        case PID::USER_TIME_GET:
        case PID::USER_SAVEDATA_GET:
        case PID::USER_SAVEDATA_SET:
            return true;
        // The discovery reply is plain text and is handled by ValidateServerManager, so it must
        // not reach the Base64 reading in HandleUser.
        case PID::IPINFO:
            break;
    }
    return false;
}

void UserAccountManager::OnRequestFinished(const platform::HttpResponse& response) {
    // Send put the packet id into the tag, which is the only link from a response to its request
    // here.
    const PID pid = static_cast<PID>(response.tag);
    Logger::Log("OnRequestFinished : " + std::string(platform::HttpRequestStateName(response.state)));
    Logger::Log("OnRequestFinished PID : " + PIDName(pid));
    switch (response.state) {
        case HttpRequestState::Finished:
            if (response.IsSuccess()) {
                if (IsUserInfoPacket(pid)) HandleUser(response);
                return;
            }
            Logger::Log("Request Failed!");
            Logger::LogWarning("Request Finished Successfully, but the server sent an error. Status Code: " +
                               std::to_string(response.statusCode) + "-" + response.statusMessage +
                               " Message: " + response.body);
            NoticeFailure(pid, response.statusCode);
            return;
        case HttpRequestState::Error:
            Logger::LogWarning("Request Finished with Error! " +
                               (response.errorMessage.empty()
                                    ? std::string("No Exception")
                                    : response.errorMessage + "\n" + response.errorDetail));
            // There is no HTTP status to pass on; 0 keeps the failure off the 401 branch, so the
            // alert depends only on the packet.
            NoticeFailure(pid, 0);
            return;
        case HttpRequestState::Aborted:
            Logger::LogWarning("Request Aborted!");
            return;
        case HttpRequestState::ConnectionTimedOut:
            Logger::LogError("Connection Timed Out!");
            NoticeFailure(pid, 0);
            return;
        case HttpRequestState::TimedOut:
            Logger::LogError("Processing the request Timed Out!");
            NoticeFailure(pid, 0);
            return;
    }
}

void UserAccountManager::HandleUser(const platform::HttpResponse& response) {
    const PID pid = static_cast<PID>(response.tag);
    std::string error;
    const auto reply = ReplyReader::Read(response.body, ReplyReader::Body::Base64, error);
    if (!reply) {
        Logger::LogWarning("The reply to " + PIDName(pid) + " is not readable: " + error);
        return;
    }
    switch (pid) {
        case PID::USERINFO_REGIST:
            return HandleRegist(*reply);
        case PID::USERINFO_GET:
            return HandleUserInfo(*reply);
        case PID::USER_TIME_GET:
            return HandleTime(*reply);
        case PID::USER_SAVEDATA_GET:
            return HandleSaveDataGet(*reply);
        case PID::USER_SAVEDATA_SET:
            return HandleSaveDataSet(*reply);
        case PID::IPINFO:
            return;
    }
}

void UserAccountManager::HandleRegist(const ReplyReader::Reply& reply) {
    std::string error;
    const auto recv = ReplyReader::Map<RecvUserInfoRegist>(reply, error);
    if (!recv) return;
    if (recv->status == "ok") {
        GetUserInfo();
        return;
    }
    Logger::Log("User Regist End with error : " + recv->status);
    Logger::Log("User Regist End with error : " + recv->data);
}

void UserAccountManager::HandleUserInfo(const ReplyReader::Reply& reply) {
    Logger::Log("Data : " + reply.text);
    std::string error;
    const auto recv = ReplyReader::Map<RecvUserInfoGet>(reply, error);
    if (!recv) return;
    // Only the status says whether the server knows the account: the word
    // "error" may well be part of an offer code or a user id.
    if (recv->status != "ok") {
        Logger::LogError("User Not exist : " + userID);
        return;
    }
    Logger::Log("User exist : " + userID);
    // Save-data requests carry this id from here on. It is set before the callback, so code run
    // from there already sees the new id through UserID().
    userID = recv->data.userid;
    if (OnUserInfoGet)
        OnUserInfoGet(recv->data.userid, recv->data.itemlist.items);
    else
        Logger::LogError("UserInfo Callback not found!");
}

void UserAccountManager::HandleTime(const ReplyReader::Reply& reply) {
    std::string error;
    const auto recv = ReplyReader::Map<RecvUserTimeInfo>(reply, error);
    if (!recv) return;
    Logger::Log("time info : " + recv->date);
    // The first ten characters hold the date, and any time of day after them is dropped. A shorter
    // text has no full date, and serverTime then keeps its former value.
    if (recv->date.size() < 10) return;
    const auto date = CalendarDate(std::string_view(recv->date).substr(0, 10));
    if (!date) return;
    // Whole hours only: the minutes of an offset such as +05:30 are dropped.
    const auto hours = std::chrono::duration_cast<std::chrono::hours>(device.UtcOffset());
    // Midnight of the server's date is moved by the device's offset: for 2021-06-01, an offset of
    // +9 hours gives 2021-05-31 15:00 and one of -5 hours gives 2021-06-01 05:00.
    serverTime = std::chrono::local_days{*date} - hours;
}

// Replaces values of the loaded account with those of the stored copy. Every path ends in exactly
// one alert, and kCloudLoadDone is shown only after all checks have passed and SaveAccount has
// returned true.
void UserAccountManager::HandleSaveDataGet(const ReplyReader::Reply& reply) {
    std::string error;
    auto recv = ReplyReader::Map<RecvUserSaveData>(reply, error);
    if (!recv) {
        Logger::LogWarning("wrong saved file!!");
        Logger::LogWarning("The stored copy cannot be read: " + error);
        Alert(kCloudLoadFailed);
        return;
    }
    if (recv->status != "ok") {
        Alert(kCloudLoadFailed);
        return;
    }
    Logger::Log("result :" + recv->status);
    Logger::Log("data : " + ValidateServerManager::GetJSonString(*recv));
    Logger::Log("recv save data userid :" + recv->userid);
    Logger::Log("recv save data :" + ValidateServerManager::GetJSonString(recv->savedata));
    Print(recv->savedata);
    auto* save = SaveData::Instance();
    // The reply must belong to the loaded account: after a switch of account while the request was
    // under way, the old account's copy would otherwise overwrite the new account.
    if (!save || recv->userid != save->UserID()) {
        Alert(kCloudLoadFailed);
        return;
    }
    // The whole copy is checked before the first value changes, so a bad
    // copy leaves the account as it was.
    UserSaveData& copy = recv->savedata;
    if (!codec::CheckUserSaveData(copy, error)) {
        Logger::LogWarning("wrong saved file!!");
        Logger::LogWarning("The stored copy is refused: " + error);
        Alert(kCloudLoadFailed);
        return;
    }
    save->SetCoin(copy.coin);
    save->SetUnlockedSaveSlot(copy.saveOpen);
    // Cleared first, or purchases missing from the copy would survive the load.
    save->ClearPurchasedItems();
    for (const auto& code : copy.itemlist) save->PurchasedItem(code, false);
    // No call here clears the unlocked colours, so the copy's indices are added to them: with 1
    // and 2 unlocked and 2 and 5 in the copy, only 5 is unlocked anew.
    const auto& unlocked = save->UnlockCustomColorIndices();
    for (const int32_t index : copy.pallateOpenList)
        if (std::find(unlocked.begin(), unlocked.end(), index) == unlocked.end())
            save->UnlockCustomColor(index);
    save->SetItemStamps(copy.stampIDList, copy.stampCounts);
    save->SetUnlockItems(copy.enableItemKey, copy.enableItemValue);
    if (!save->SaveAccount()) {
        Logger::LogWarning("wrong saved file!!");
        Alert(kCloudLoadFailed);
        return;
    }
    Alert(kCloudLoadDone);
}

void UserAccountManager::HandleSaveDataSet(const ReplyReader::Reply& reply) {
    std::string error;
    // The answer to a store is read as a registration reply, of which only the status matters
    // here.
    const auto recv = ReplyReader::Map<RecvUserInfoRegist>(reply, error);
    if (!recv) return;
    Alert(recv->status == "ok" ? kCloudSaveDone : kCloudSaveFailed);
}

void UserAccountManager::NoticeFailure(PID pid, long statusCode) {
    const bool cloudAction = pid == PID::USER_SAVEDATA_GET || pid == PID::USER_SAVEDATA_SET;
    // A 401 is handled apart from other failures, so a refused load shows kSignInRefused alone and
    // not kCloudLoadFailed as well.
    if (statusCode == 401) {
        // Background requests show a refusal once per token, a cloud action every time. If a time
        // request and then a user-info request both get 401, only the first alerts; a cloud save
        // refused after them alerts again. SetIdToken clears the flag.
        if (cloudAction || !refusalNoticed) Alert(kSignInRefused);
        refusalNoticed = true;
    } else if (pid == PID::USER_SAVEDATA_GET)
        Alert(kCloudLoadFailed);
    else if (pid == PID::USER_SAVEDATA_SET)
        Alert(kCloudSaveFailed);
}

void UserAccountManager::Alert(int32_t stringIndex) {
    alert.Show("Notice", StyleDB::GetStringByIndex(stringIndex), {"OK"}, {});
}

}  // namespace vestiqora
