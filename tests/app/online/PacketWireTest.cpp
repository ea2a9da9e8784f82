// The packets on the wire: URLs, request bodies and headers, and replies
// turned into records, strict JSON first and the old servers' repaired
// dictionary print-outs after.
#include <gtest/gtest.h>

#include "app/online/Base64Tool.h"
#include "app/online/OnlineFixture.h"
#include "app/online/ReplyReader.h"
#include "app/online/ValidateServerManager.h"
#include "codec/Base64.h"
#include "engine/runtime/Logger.h"

namespace {

using onlinetest::OnlineFixture;
using vestiqora::Base64Tool;
using vestiqora::PID;
using vestiqora::ReplyReader;

TEST(ValidateServerManager, EachPacketHasItsPathOnTheBaseAddressAndDiscoveryNone) {
    testsupport::FakeHttpClient http{[](std::function<void()>) {}};
    vestiqora::ValidateServerManager server(http, {"http://10.1.2.3:7070", "", ""});
    const std::pair<PID, std::string> uris[] = {
        {PID::USERINFO_REGIST, "http://10.1.2.3:7070/user/regist"},
        {PID::USERINFO_GET, "http://10.1.2.3:7070/user/info"},
        {PID::USER_TIME_GET, "http://10.1.2.3:7070/user/gettime"},
        {PID::USER_SAVEDATA_GET, "http://10.1.2.3:7070/user/savedataget"},
        {PID::USER_SAVEDATA_SET, "http://10.1.2.3:7070/user/savedataset"},
        {PID::IPINFO, ""},
        {static_cast<PID>(5), ""},
    };
    for (const auto& [pid, uri] : uris) EXPECT_EQ(server.GetUri(pid), uri) << vestiqora::PIDName(pid);
    EXPECT_EQ(vestiqora::PIDName(static_cast<PID>(5)), "5");
}

TEST(Base64Tool, EncodesTheTextAndRepairsDictionaryPrintOuts) {
    EXPECT_EQ(Base64Tool::Encoding(R"({"userkey":"a@b.g"})"), "eyJ1c2Vya2V5IjoiYUBiLmcifQ==");
    EXPECT_EQ(Base64Tool::Encoding("\xED\x95\x9C"), "7ZWc") << "UTF-8 bytes, not characters";
    EXPECT_EQ(Base64Tool::Decoding(vestiqora::codec::EncodeBase64("{u'a': u'b', 'c': 1}")),
              R"({"a": "b", "c": 1})");
    EXPECT_EQ(Base64Tool::Decoding("not base64!"), std::nullopt);
    EXPECT_EQ(Base64Tool::ReplaceError(R"({"s": "{\"coin\": 1}"})"), R"({"s": {"coin": 1}})");
}

// Reply bodies as servers have sent them, and what each maps to.
TEST(ReplyReader, RepliesMapStrictlyFirstAndThroughTheRepairOtherwise) {
    using vestiqora::RecvUserInfoRegist;
    struct Case {
        const char* what;
        const char* text;  // before Base64
        std::optional<RecvUserInfoRegist> expected;
    };
    const Case cases[] = {
        {"single quotes, u prefixes", "{u'status': u'ok', u'data': u'welcome'}",
         RecvUserInfoRegist{"ok", "welcome"}},
        {"strict JSON", R"({"status":"ok","data":"welcome"})", RecvUserInfoRegist{"ok", "welcome"}},
        {"an apostrophe and a backslash survive strict JSON", R"({"status":"error","data":"it's C:\\tmp"})",
         RecvUserInfoRegist{"error", R"(it's C:\tmp)"}},
        {"an extra member", R"({"status":"ok","data":"x","server":"b-7"})", RecvUserInfoRegist{"ok", "x"}},
        {"no data member", "{'status': 'ok'}", RecvUserInfoRegist{"ok", ""}},
        {"neither JSON nor repairable", "{'status': ok", std::nullopt},
        {"a member of the wrong type", R"({"status":1})", std::nullopt},
        {"not an object", "[1, 2]", std::nullopt},
    };
    for (const auto& c : cases) {
        std::string error;
        const auto reply =
            ReplyReader::Read(vestiqora::codec::EncodeBase64(c.text), ReplyReader::Body::Base64, error);
        const auto record = reply ? ReplyReader::Map<RecvUserInfoRegist>(*reply, error) : std::nullopt;
        ASSERT_EQ(record.has_value(), c.expected.has_value()) << c.what << ": " << error;
        if (record) {
            EXPECT_EQ(record->status, c.expected->status) << c.what;
            EXPECT_EQ(record->data, c.expected->data) << c.what;
        }
    }
    std::string error;
    EXPECT_FALSE(ReplyReader::Read("e30=\n", ReplyReader::Body::Base64, error)) << "Base64 with a line break";
    EXPECT_FALSE(ReplyReader::Read("%%%%", ReplyReader::Body::Base64, error));
}

TEST(ReplyReader, AStoredCopyArrivesNestedWhetherQuotedEscapedOrAnObject) {
    const char* texts[] = {
        // The old server: the copy as a string with backslash-escaped quotes.
        R"({u'status': u'ok', u'userid': u'u-1', u'savedata': u'{\"coin\": 120, \"saveOpen\": 33, )"
        R"(\"itemlist\": [\"t.picnic\"], \"stampIDList\": [3], \"stampCounts\": [2], \"pallateOpenList\": [4], )"
        R"(\"enableItemKey\": [\"hat\"], \"enableItemValue\": [102]}'})",
        // The old server: the copy as a string with plain inner quotes.
        R"({'status': 'ok', 'userid': 'u-1', 'savedata': '{"coin": 120, "saveOpen": 33, "itemlist": ["t.picnic"], )"
        R"("stampIDList": [3], "stampCounts": [2], "pallateOpenList": [4], "enableItemKey": ["hat"], )"
        R"("enableItemValue": [102]}'})",
        // Strict JSON carrying the copy as a string.
        R"({"status":"ok","userid":"u-1","savedata":"{\"coin\":120,\"saveOpen\":33,\"itemlist\":[\"t.picnic\"],)"
        R"(\"stampIDList\":[3],\"stampCounts\":[2],\"pallateOpenList\":[4],\"enableItemKey\":[\"hat\"],)"
        R"(\"enableItemValue\":[102]}"})",
        // Strict JSON with the copy nested.
        R"({"status":"ok","userid":"u-1","savedata":{"coin":120,"saveOpen":33,"itemlist":["t.picnic"],)"
        R"("stampIDList":[3],"stampCounts":[2],"pallateOpenList":[4],"enableItemKey":["hat"],"enableItemValue":[102]}})",
    };
    const vestiqora::UserSaveData expected{120, 33, {"t.picnic"}, {3}, {2}, {4}, {"hat"}, {102}};
    for (const char* text : texts) {
        std::string error;
        const auto reply =
            ReplyReader::Read(vestiqora::codec::EncodeBase64(text), ReplyReader::Body::Base64, error);
        ASSERT_TRUE(reply) << text << ": " << error;
        const auto record = ReplyReader::Map<vestiqora::RecvUserSaveData>(*reply, error);
        ASSERT_TRUE(record) << text << ": " << error;
        EXPECT_EQ(record->status, "ok");
        EXPECT_EQ(record->userid, "u-1");
        EXPECT_EQ(record->savedata, expected) << text;
    }
}

class Packets : public OnlineFixture {};

TEST_F(Packets, RequestsAreBase64OfCompactJsonWithTheTokenAsBearer) {
    account->Initilize("a@b.g", 2);
    account->GetServerTime();
    account->SetIdToken("header.payload.signature");
    account->GetUserInfo();
    ASSERT_EQ(http.sent.size(), 2u);
    EXPECT_EQ(http.sent[0].request.body, "eyJ1c2Vya2V5IjoiYUBiLmcifQ==");
    EXPECT_EQ(http.sent[0].request.url, "http://127.0.0.1:7070/user/gettime");
    EXPECT_EQ(http.sent[0].request.method, "POST");
    EXPECT_EQ(http.sent[0].Header("Content-Type"), "application/json");
    EXPECT_EQ(http.sent[0].Header("Authorization"), "") << "no token, no header";
    EXPECT_EQ(http.sent[0].request.tag, 3);
    EXPECT_EQ(SentJson(1), R"({"userkey":"a@b.g","platformid":2})");
    EXPECT_EQ(http.sent[1].Header("Authorization"), "Bearer header.payload.signature");
    EXPECT_EQ(http.sent[1].request.tag, 1);
}

TEST_F(Packets, TheStoredCopyTravelsAsOneEscapedString) {
    save->SetCoin(120);
    save->UnlockCustomColor(2);
    save->UnlockItem("hat", 102);
    save->IncreaseItemStampCount(3);
    engine::LogCapture log;
    account->SendSaveData();
    ASSERT_EQ(http.sent.size(), 1u);
    const std::string copy =
        R"({"coin":120,"saveOpen":33,"itemlist":[],"stampIDList":[3],"stampCounts":[1],"pallateOpenList":[2],)"
        R"("enableItemKey":["hat"],"enableItemValue":[102]})";
    EXPECT_TRUE(log.Contains("send save data : " + copy));
    EXPECT_EQ(SentJson(0),
              R"({"userid":"","platformid":1,"savedata":")" +
                  std::string(R"({\"coin\":120,\"saveOpen\":33,\"itemlist\":[],\"stampIDList\":[3],)") +
                  R"(\"stampCounts\":[1],\"pallateOpenList\":[2],\"enableItemKey\":[\"hat\"],)" +
                  R"(\"enableItemValue\":[102]}"})");
    EXPECT_EQ(http.sent[0].request.url, "http://127.0.0.1:7070/user/savedataset");
}

TEST_F(Packets, DiscoveryReplacesTheBaseAddressOnlyWithAnOkHttpAddress) {
    auto& server = account->Server();
    struct Case {
        long status;
        const char* body;  // plain text, not Base64
        const char* baseAfter;
        const char* logged;
    };
    const Case cases[] = {
        {200, R"({"status":"error","ipinfo":"http://10.0.0.9:7070"})", "http://127.0.0.1:7070",
         "Recv Ip info failed!"},
        {200, "{'status': 'ok', 'ipinfo': 'http://10.0.0.9:7070'}", "http://127.0.0.1:7070", ""},
        {200, R"({"status":"ok","ipinfo":"file:///etc/passwd"})", "http://127.0.0.1:7070",
         "not an http(s) address"},
        {200, "{\"status\":\"ok\",\"ipinfo\":\"javascript:alert(1)\"}", "http://127.0.0.1:7070",
         "not an http(s) address"},
        {500, R"({"status":"ok","ipinfo":"https://game.example.org"})", "http://127.0.0.1:7070", ""},
        {200, R"({"status":"ok","ipinfo":"https:\/\/game.example.org\/"})", "https://game.example.org",
         "Recv IPInfo : https://game.example.org"},
    };
    for (const auto& c : cases) {
        engine::LogCapture log;
        server.GetIPInfo();
        const auto& sent = http.sent.back();
        EXPECT_EQ(sent.request.url, "http://127.0.0.1:7070/ipinfo");
        EXPECT_EQ(sent.request.tag, 10);
        http.Answer(http.sent.size() - 1, c.status, c.body);
        host.RunFrame();
        EXPECT_EQ(server.BaseUri(), c.baseAfter) << c.body;
        EXPECT_TRUE(log.Contains("OnRequestFinished PID : IPINFO"));
        if (*c.logged) {
            EXPECT_TRUE(log.Contains(c.logged)) << c.body;
        }
    }
    EXPECT_EQ(SentJson(0), R"({"userid":"00000000000000000000000000000000","platformid":1})");
    account->GetServerTime();
    EXPECT_EQ(http.sent.back().request.url, "https://game.example.org/user/gettime");
}

}  // namespace
