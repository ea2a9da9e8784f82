// Keeps the account in step with the game server: registers the signed-in
// account key, fetches the server's user id and obtained offers, the
// server's date, and stores or loads the account copy. A component on the
// context's object for the whole run; the one completion routine routes
// every reply by its packet id.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/online/PID.h"
#include "app/online/PacketRecords.h"
#include "app/online/ReplyReader.h"
#include "app/online/ServerSettings.h"
#include "app/online/ValidateServerManager.h"
#include "app/persistence/AccountInfo.h"
#include "engine/scene/Component.h"
#include "platform/http/HttpClient.h"

namespace platform {
class DeviceInfo;
class NativeAlert;
}  // namespace platform

namespace vestiqora {

class UserAccountManager : public engine::Component {
public:
    using DateTime = AccountInfo::DateTime;
    using UserInfoGet = std::function<void(const std::string& userID, const std::vector<std::string>& items)>;

    // Alert texts of the string table.
    static constexpr int32_t kCloudLoadFailed = 53;
    static constexpr int32_t kCloudLoadDone = 56;
    static constexpr int32_t kCloudSaveDone = 57;
    static constexpr int32_t kCloudSaveFailed = 58;
    // The server did not accept the sign-in's token (expired or forged).
    static constexpr int32_t kSignInRefused = 64;

    // Year 1, January 1, 00:00: no server date yet.
    static constexpr DateTime kNoServerTime() {
        using namespace std::chrono;
        return local_days{year{1} / January / 1} + seconds{0};
    }

    UserAccountManager(platform::HttpClient& http, ServerSettings settings, platform::NativeAlert& alert,
                       const platform::DeviceInfo& device);
    ~UserAccountManager() override;

    // The UserAccountManager created last and not yet destroyed; nullptr when none.
    static UserAccountManager* instance;

    int32_t PlatformID = 1;
    UserInfoGet OnUserInfoGet;

    void Initilize(std::string userMail, int32_t platformID);
    void RegistUser(const std::string& userEMail, int32_t accoutType);
    void GetUserInfo();
    void GetServerTime();
    void SendSaveData();
    void GetSaveData();
    bool HaveUserID() const { return !userID.empty(); }
    static bool IsUserInfoPacket(PID pid);

    // The sign-in provider's ID token, sent with every following request.
    void SetIdToken(std::string token) {
        server.SetIdToken(std::move(token));
        refusalNoticed = false;
    }

    const std::string& UserMail() const { return userMail; }
    const std::string& UserID() const { return userID; }
    DateTime ServerTime() const { return serverTime; }
    ValidateServerManager& Server() { return server; }

    void OnRequestFinished(const platform::HttpResponse& response);

private:
    template <class R>
    void Connect(PID pid, const R& record) {
        server.Connect(pid, record,
                       [this](const platform::HttpResponse& response) { OnRequestFinished(response); });
    }
    void HandleUser(const platform::HttpResponse& response);
    void HandleRegist(const ReplyReader::Reply& reply);
    void HandleUserInfo(const ReplyReader::Reply& reply);
    void HandleTime(const ReplyReader::Reply& reply);
    void HandleSaveDataGet(const ReplyReader::Reply& reply);
    void HandleSaveDataSet(const ReplyReader::Reply& reply);
    // A request that had no effect: the user hears of it when they asked
    // for a cloud action, or when the server refused their sign-in.
    void NoticeFailure(PID pid, long statusCode);
    void Alert(int32_t stringIndex);

    ValidateServerManager server;
    platform::NativeAlert& alert;
    const platform::DeviceInfo& device;
    std::string userMail;
    std::string userID;
    DateTime serverTime = kNoServerTime();
    // The refusal of the current token was shown once already.
    bool refusalNoticed = false;
};

}  // namespace vestiqora
