// The account kept in step with the server: what each reply does to the
// account, what the user is told, and what every failure logs.
#include <gtest/gtest.h>

#include "app/online/OnlineFixture.h"
#include "engine/runtime/Logger.h"

namespace {

using engine::LogCapture;
using engine::LogLevel;
using onlinetest::OnlineFixture;
using platform::HttpRequestState;
using namespace std::chrono;

class UserAccount : public OnlineFixture {
protected:
    // Sends a user-info request and answers it.
    void UserInfoReply(std::string_view text) {
        account->GetUserInfo();
        Reply(http.sent.size() - 1, text);
    }
    struct Account {
        int32_t coin;
        std::vector<std::string> offers;
        std::vector<int32_t> colours;
        bool operator==(const Account&) const = default;
    };
    Account Snapshot() const {
        return {save->Coin(), save->PurchasedItems(), save->UnlockCustomColorIndices()};
    }
};

TEST_F(UserAccount, EveryTransportFailureIsLoggedAndChangesNothing) {
    struct Case {
        const char* what;
        std::function<void(testsupport::FakeHttpClient&)> end;
        LogLevel level;
        std::string text;
    };
    const Case cases[] = {
        {"error status", [](auto& h) { h.Answer(h.sent.size() - 1, 503, "busy", "Service Unavailable"); },
         LogLevel::Warning,
         "Request Finished Successfully, but the server sent an error. Status Code: 503-Service Unavailable "
         "Message: busy"},
        {"transport error",
         [](auto& h) {
             h.Fail(h.sent.size() - 1, HttpRequestState::Error, "Couldn't connect to server", "port 7070");
         },
         LogLevel::Warning, "Request Finished with Error! Couldn't connect to server\nport 7070"},
        {"error without detail", [](auto& h) { h.Fail(h.sent.size() - 1, HttpRequestState::Error); },
         LogLevel::Warning, "Request Finished with Error! No Exception"},
        {"aborted", [](auto& h) { h.Fail(h.sent.size() - 1, HttpRequestState::Aborted); }, LogLevel::Warning,
         "Request Aborted!"},
        {"connect timeout", [](auto& h) { h.Fail(h.sent.size() - 1, HttpRequestState::ConnectionTimedOut); },
         LogLevel::Error, "Connection Timed Out!"},
        {"processing timeout", [](auto& h) { h.Fail(h.sent.size() - 1, HttpRequestState::TimedOut); },
         LogLevel::Error, "Processing the request Timed Out!"},
    };
    save->SetUserID("u-1");
    const auto before = Snapshot();
    for (const auto& c : cases) {
        LogCapture log;
        account->GetSaveData();
        c.end(http);
        host.RunFrame();
        EXPECT_TRUE(log.Contains(c.level, c.text)) << c.what;
        EXPECT_TRUE(log.Contains("OnRequestFinished PID : USER_SAVEDATA_GET")) << c.what;
        if (c.level == LogLevel::Warning && c.what == std::string("error status")) {
            EXPECT_TRUE(log.Contains("Request Failed!"));
            EXPECT_TRUE(log.Contains("OnRequestFinished : Finished"));
        }
    }
    EXPECT_EQ(Snapshot(), before);
    // The user asked for a cloud load: every failure but an abort (the app's
    // own doing) tells them it did not happen.
    EXPECT_EQ(AlertTexts(), std::vector<std::string>(5, onlinetest::kLoadFailed));
    EXPECT_EQ(http.InFlight(), 0u);
}

TEST_F(UserAccount, AUserInfoReplySetsTheIdBeforeTellingTheCallbackWithTheOffersInOrder) {
    account->Initilize("mia@example.org.g", 1);
    std::vector<std::string> seen;
    account->OnUserInfoGet = [&](const std::string& id, const std::vector<std::string>& items) {
        EXPECT_EQ(account->UserID(), id) << "already replaced";
        seen = items;
        seen.insert(seen.begin(), id);
    };
    LogCapture log;
    UserInfoReply(
        "{u'status': u'ok', u'data': {u'userid': u'9f2c', u'itemlist': {u'items': [u't.picnic', "
        "u't.school']}, "
        "u'platform': 1}}");
    EXPECT_EQ(seen, (std::vector<std::string>{"9f2c", "t.picnic", "t.school"}));
    EXPECT_TRUE(account->HaveUserID());
    EXPECT_TRUE(log.Contains("Get User Info: mia@example.org.g platform : 1"));
    EXPECT_TRUE(log.Contains("User exist : "));
    EXPECT_TRUE(log.Contains(R"(Data : {"status": "ok", "data": {"userid": "9f2c")"));
}

TEST_F(UserAccount, OnlyTheStatusDecidesWhetherTheUserExists) {
    account->OnUserInfoGet = [](const std::string&, const std::vector<std::string>&) {};
    struct Case {
        const char* text;
        std::string idAfter;
    };
    const Case cases[] = {
        // "error" inside a value is an offer code, not a failure.
        {R"({"status":"ok","data":{"userid":"u-error-1","itemlist":{"items":["error.pack"]},"platform":1}})",
         "u-error-1"},
        {R"({"status":"error","data":{"userid":"u-2"}})", "u-error-1"},
        {R"({"status":"ok","data":"no such user"})", "u-error-1"},
    };
    for (const auto& c : cases) {
        LogCapture log;
        UserInfoReply(c.text);
        EXPECT_EQ(account->UserID(), c.idAfter) << c.text;
    }
    LogCapture log;
    UserInfoReply(R"({"status":"error","data":{"userid":"u-2"}})");
    EXPECT_TRUE(log.Contains(LogLevel::Error, "User Not exist : u-error-1"));
}

TEST_F(UserAccount, WithoutACallbackTheIdIsStillSetAndTheMissingCallbackLogged) {
    LogCapture log;
    UserInfoReply(R"({"status":"ok","data":{"userid":"u-7","itemlist":{"items":[]},"platform":2}})");
    EXPECT_EQ(account->UserID(), "u-7");
    EXPECT_TRUE(log.Contains(LogLevel::Error, "UserInfo Callback not found!"));
}

TEST_F(UserAccount, RegistrationAskedForTheUserInfoOnOkAndLogsOtherwise) {
    account->Initilize("mia@example.org.g", 1);
    LogCapture log;
    account->RegistUser("new@example.org.g", 2);
    EXPECT_EQ(SentJson(0), R"({"userkey":"new@example.org.g","platformid":2})");
    EXPECT_TRUE(log.Contains("Regist User : new@example.org.g platform : 2"));
    Reply(0, "{'status': 'ok', 'data': ''}");
    ASSERT_EQ(http.sent.size(), 2u) << "a user-info request follows";
    EXPECT_EQ(SentJson(1), R"({"userkey":"mia@example.org.g","platformid":1})");

    account->RegistUser("new@example.org.g", 2);
    Reply(2, R"({"status":"error","data":"key refused"})");
    EXPECT_EQ(http.sent.size(), 3u);
    EXPECT_TRUE(log.Contains("User Regist End with error : error"));
    EXPECT_TRUE(log.Contains("User Regist End with error : key refused"));
}

TEST_F(UserAccount, TheServerDateBecomesLocalMidnightShiftedByTheWholeHoursOfTheOffset) {
    struct Case {
        minutes offset;
        const char* date;
        std::optional<local_seconds> expected;  // nullopt: unchanged
    };
    const auto at = [](int y, unsigned m, unsigned d, int h) {
        return local_days{year{y} / month{m} / std::chrono::day{d}} + hours{h};
    };
    const Case cases[] = {
        {minutes{0}, "2021-06-01T03:04:05Z", at(2021, 6, 1, 0)},
        {hours{9}, "2021-06-01", at(2021, 5, 31, 15)},
        {hours{-5}, "2021-06-01 12:00", at(2021, 6, 1, 5)},
        {hours{5} + minutes{30}, "2021-06-01", at(2021, 5, 31, 19)},
        {hours{-3} - minutes{30}, "2021-06-01", at(2021, 6, 1, 3)},
        {minutes{0}, "2021-6-1", std::nullopt},
        {minutes{0}, "2021-02-30", std::nullopt},
        {minutes{0}, "tomorrow!!", std::nullopt},
    };
    for (const auto& c : cases) {
        device.utcOffset = c.offset;
        const auto before = account->ServerTime();
        account->GetServerTime();
        LogCapture log;
        Reply(http.sent.size() - 1,
              std::string(R"({"userkey":"k","date":")") + c.date + R"(","weeknum":22,"phase":1})");
        EXPECT_EQ(account->ServerTime(), c.expected.value_or(before)) << c.date;
        EXPECT_TRUE(log.Contains(std::string("time info : ") + c.date));
    }
}

TEST_F(UserAccount, TwoRequestsOfOneFrameAreEachAnsweredUnderTheirOwnTag) {
    account->OnUserInfoGet = [](const std::string&, const std::vector<std::string>&) {};
    account->GetUserInfo();
    account->GetServerTime();
    http.Answer(1, 200, vestiqora::codec::EncodeBase64(R"({"date":"2022-01-02"})"));
    http.Answer(0, 200, vestiqora::codec::EncodeBase64(R"({"status":"ok","data":{"userid":"u-3"}})"));
    LogCapture log;
    host.RunFrame();
    EXPECT_EQ(account->UserID(), "u-3");
    EXPECT_EQ(account->ServerTime(), local_days{year{2022} / 1 / 2} + seconds{0});
    EXPECT_TRUE(log.Contains("OnRequestFinished PID : USER_TIME_GET"));
    EXPECT_TRUE(log.Contains("OnRequestFinished PID : USERINFO_GET"));
}

TEST_F(UserAccount, ACloudLoadReplacesTheAccountOnlyWithAWholeValidCopyOfThisUser) {
    save->SetUserID("u-1");
    save->SetCoin(60);
    save->UnlockCustomColor(4);
    const auto before = Snapshot();
    struct Case {
        const char* what;
        const char* text;
    };
    const Case cases[] = {
        {"another user's copy",
         R"({"status":"ok","userid":"u-2","savedata":{"coin":120,"itemlist":["t.picnic"]}})"},
        {"status not ok", R"({"status":"error","userid":"u-1","savedata":{"coin":120}})"},
        {"pairs of unequal length",
         R"({"status":"ok","userid":"u-1","savedata":{"coin":120,"stampIDList":[3,4],"stampCounts":[1]}})"},
        {"negative coins", R"({"status":"ok","userid":"u-1","savedata":{"coin":-5}})"},
        {"a stamp count above five",
         R"({"status":"ok","userid":"u-1","savedata":{"stampIDList":[3],"stampCounts":[6]}})"},
        {"a copy that is no object", R"({"status":"ok","userid":"u-1","savedata":"{coin: 120"})"},
    };
    for (const auto& c : cases) {
        alert.shows.clear();
        account->GetSaveData();
        Reply(http.sent.size() - 1, c.text);
        EXPECT_EQ(Snapshot(), before) << c.what;
        EXPECT_EQ(AlertTexts(), std::vector<std::string>{onlinetest::kLoadFailed}) << c.what;
        EXPECT_EQ(alert.shows.at(0).title, "Notice");
        EXPECT_EQ(alert.shows.at(0).captions, std::vector<std::string>{"OK"});
    }

    alert.shows.clear();
    LogCapture log;
    account->GetSaveData();
    Reply(http.sent.size() - 1,
          R"({u'status': u'ok', u'userid': u'u-1', u'savedata': u'{\"coin\": 120, \"saveOpen\": 33, )"
          R"(\"itemlist\": [\"t.picnic\"], \"stampIDList\": [3], \"stampCounts\": [2], )"
          R"(\"pallateOpenList\": [4, 7, 7], \"enableItemKey\": [\"hat\"], \"enableItemValue\": [102]}'})");
    EXPECT_EQ(save->Coin(), 120);
    EXPECT_EQ(save->PurchasedItems(), std::vector<std::string>{"t.picnic"});
    EXPECT_EQ(save->UnlockCustomColorIndices(), (std::vector<int32_t>{4, 7})) << "no colour twice";
    EXPECT_EQ(save->GetItemStampCount(3), 2);
    EXPECT_TRUE(save->IsItemPurchased("hat", 102));
    EXPECT_EQ(AlertTexts(), std::vector<std::string>{onlinetest::kLoaded});
    EXPECT_TRUE(log.Contains("recv save data userid :u-1"));
    EXPECT_TRUE(log.Contains("Coin : 120"));
    EXPECT_TRUE(log.Contains("openColors : [4, 7, 7]")) << "the copy as it arrived";

    // Stored, not just in memory: a new run reads the loaded account back.
    auto& again =
        host.CreateObject("Again").AddComponent<vestiqora::SaveData>(saveGames, preferences, reachability);
    again.LoadAccount();
    EXPECT_EQ(again.Coin(), 120);
    EXPECT_EQ(again.UnlockCustomColorIndices(), (std::vector<int32_t>{4, 7}));
    EXPECT_EQ(again.GetItemStampCount(3), 2);
}

TEST_F(UserAccount, AnUnreadableStoredCopyLogsWrongSavedFile) {
    save->SetUserID("u-1");
    LogCapture log;
    account->GetSaveData();
    Reply(0, R"({"status":"ok","userid":"u-1","savedata":{"coin":"many"}})");
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "wrong saved file!!"));
    EXPECT_EQ(AlertTexts(), std::vector<std::string>{onlinetest::kLoadFailed});
    EXPECT_EQ(save->Coin(), 60);
}

TEST_F(UserAccount, ACloudSaveShowsItsOutcomeAndAnUnreadableReplyNothing) {
    const std::pair<const char*, std::vector<std::string>> cases[] = {
        {"{'status': 'ok', 'data': 'stored'}", {onlinetest::kSaved}},
        {R"({"status":"error","data":"refused"})", {onlinetest::kSaveFailed}},
        {R"({"status":"okay"})", {onlinetest::kSaveFailed}},
        {"{'status': ", {}},
    };
    for (const auto& [text, alerts] : cases) {
        alert.shows.clear();
        account->SendSaveData();
        Reply(http.sent.size() - 1, text);
        EXPECT_EQ(AlertTexts(), alerts) << text;
    }
}

TEST_F(UserAccount, ARepliedTagOutsideTheAccountPacketsIsNotHandled) {
    for (int tag : {2, 10, 99})
        EXPECT_FALSE(vestiqora::UserAccountManager::IsUserInfoPacket(static_cast<vestiqora::PID>(tag)));
    for (int tag : {0, 1, 3, 8, 9})
        EXPECT_TRUE(vestiqora::UserAccountManager::IsUserInfoPacket(static_cast<vestiqora::PID>(tag)));
}

}  // namespace
