/*
 * Fixes the exact text that records turn into and what is accepted back. EncodeRecord writes a
 * record as compact JSON and EncodeWireBody wraps that in Base64; DecodeRecord and DecodeWireBody
 * undo the same steps, returning an empty optional and a message on failure. Reading is lenient
 * about which members are present but strict about their types.
 */
#include <gtest/gtest.h>

#include <string>

#include "codec/PacketRecords.h"
#include "codec/RecordJson.h"

namespace vestiqora::codec {
namespace {

// Whole strings are compared, so reordering a record's members or adding a space breaks this test.
// EncodeRecord on the last line shows the JSON before Base64.
TEST(RecordJson, RequestBodiesAreBase64OfCompactJsonInMemberOrder) {
    EXPECT_EQ(EncodeWireBody(SendUserTimeInfo{"alice@example.com.g"}),
              "eyJ1c2Vya2V5IjoiYWxpY2VAZXhhbXBsZS5jb20uZyJ9");
    EXPECT_EQ(EncodeWireBody(SendUserInfoGet{"alice@example.com.g", 1}),
              "eyJ1c2Vya2V5IjoiYWxpY2VAZXhhbXBsZS5jb20uZyIsInBsYXRmb3JtaWQiOjF9");
    EXPECT_EQ(EncodeRecord(SendUserSaveDataGet{"u1", 2}), R"({"userid":"u1","platformid":2})");
}

TEST(RecordJson, StringsAreEscapedAsTheJsonLibraryDoes) {
    for (const std::string& text :
         {std::string(), std::string("plain-key@example.com.g"), std::string("a\"b"),
          std::string("back\\slash"), std::string("tab\tnew\nline\x01\x1f"), std::string("del\x7f"),
          std::string("caf\xc3\xa9"), std::string("cut \xc3"), std::string("\xff\xfe")}) {
        // The library's own output is the reference: ordered_json keeps userkey ahead of
        // platformid, non-ASCII text stays unescaped, and the replace handler puts U+FFFD where
        // the bytes are not valid UTF-8, as in the cut-off \xc3, instead of throwing.
        const nlohmann::ordered_json expected = {{"userkey", text}, {"platformid", -2147483647 - 1}};
        EXPECT_EQ(EncodeRecord(SendUerInfoRegist{text, -2147483647 - 1}),
                  expected.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace))
            << text;
    }
}

// In the request, savedata is a string that itself contains JSON, so its quotes are escaped once
// more. Decoding the outer record removes just that one layer and must give back copyText exactly.
// Empty lists are written as [], not left out.
TEST(RecordJson, TheStoredCopyTravelsAsAnEscapedString) {
    UserSaveData copy;
    copy.coin = 120;
    copy.itemlist = {"shop_01"};
    copy.stampIDList = {3};
    copy.stampCounts = {2};
    const std::string copyText = EncodeRecord(copy);
    EXPECT_EQ(copyText,
              R"({"coin":120,"saveOpen":0,"itemlist":["shop_01"],"stampIDList":[3],"stampCounts":[2],)"
              R"("pallateOpenList":[],"enableItemKey":[],"enableItemValue":[]})");
    const std::string outer = EncodeRecord(SendUserSaveData{"u1", 1, copyText});
    const std::string head = R"({"userid":"u1","platformid":1,"savedata":"{\"coin\":120,)";
    EXPECT_EQ(outer.substr(0, head.size()), head);

    std::string error;
    const auto request = DecodeRecord<SendUserSaveData>(outer, error);
    ASSERT_TRUE(request.has_value()) << error;
    EXPECT_EQ(request->savedata, copyText);
}

TEST(RecordJson, NestedRepliesMapAndExtraOrMissingMembersAreFine) {
    std::string error;
    // The unknown member "extra" is skipped, even though it holds nested values.
    const auto info = DecodeRecord<RecvUserInfoGet>(
        R"({"status":"ok","extra":[1,{"x":2}],"data":{"userid":"ab12","itemlist":{"items":["a","b"]},"platform":2}})",
        error);
    ASSERT_TRUE(info.has_value()) << error;
    EXPECT_EQ(info->status, "ok");
    EXPECT_EQ(info->data.userid, "ab12");
    EXPECT_EQ(info->data.itemlist.items, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(info->data.platform, 2);

    // A null counts like an absent member: the string keeps its empty default.
    const auto regist = DecodeRecord<RecvUserInfoRegist>(R"({"status":"ok","data":null})", error);
    ASSERT_TRUE(regist.has_value()) << error;
    EXPECT_EQ(regist->data, "");

    // Here savedata is a real object, unlike the string in SendUserSaveData. Members it lacks,
    // such as itemlist, keep their defaults.
    const auto save = DecodeRecord<RecvUserSaveData>(
        R"({"status":"ok","userid":"ab12","savedata":{"coin":7,"pallateOpenList":[4,5]}})", error);
    ASSERT_TRUE(save.has_value()) << error;
    EXPECT_EQ(save->savedata.coin, 7);
    EXPECT_EQ(save->savedata.pallateOpenList, (std::vector<int32_t>{4, 5}));
    EXPECT_TRUE(save->savedata.itemlist.empty());
}

TEST(RecordJson, RefusesMembersOfTheWrongType) {
    // Integer members are stricter than NumberAs, which would cut 1.5 down to 1. The two large
    // values sit one step outside the 32-bit range on either side. Most texts also lack a member,
    // and that is not what is reported.
    const struct {
        const char* text;
        const char* errorHas;
    } cases[] = {
        {R"({"userid":5})", "'userid' is not a string"},
        {R"({"userid":"a","platformid":"1"})", "'platformid' is not a 32-bit integer"},
        {R"({"platformid":1.5})", "'platformid' is not a 32-bit integer"},
        {R"({"platformid":2147483648})", "'platformid' is not a 32-bit integer"},
        {R"({"platformid":-2147483649})", "'platformid' is not a 32-bit integer"},
        {R"([{"userid":"a"}])", "not a JSON object"},
        {R"({"userid":"a")", "syntax error"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(DecodeRecord<SendUserSaveDataGet>(c.text, error).has_value()) << c.text;
        EXPECT_NE(error.find(c.errorHas), std::string::npos) << c.text << ": " << error;
    }
    std::string error;
    // The message gives the path to the fault: nested members are joined by a dot, and [] stands
    // for any list element, without its position.
    EXPECT_FALSE(DecodeRecord<RecvUserSaveData>(R"({"savedata":{"itemlist":["a",3]}})", error).has_value());
    EXPECT_NE(error.find("'savedata.itemlist[]' is not a string"), std::string::npos) << error;
    EXPECT_FALSE(DecodeRecord<RecvUserSaveData>(R"({"savedata":"{}"})", error).has_value());
    EXPECT_NE(error.find("'savedata' is not an object"), std::string::npos) << error;
}

TEST(RecordJson, WireBodiesRefuseDamagedBase64AndDeepNesting) {
    std::string error;
    const auto ok = DecodeWireBody<SendUserTimeInfo>("eyJ1c2Vya2V5IjoiYWxpY2VAZXhhbXBsZS5jb20uZyJ9", error);
    ASSERT_TRUE(ok.has_value()) << error;
    EXPECT_EQ(ok->userkey, "alice@example.com.g");

    // One character short: 43 instead of 44, so the length is no longer a multiple of 4.
    EXPECT_FALSE(DecodeWireBody<SendUserTimeInfo>("eyJ1c2Vya2V5IjoiYWxpY2VAZXhhbXBsZS5jb20uZyJ", error));
    // The object plus 100 arrays makes 101 levels, past the limit of 64. The Base64 and the JSON
    // are both well-formed, so the message shows that the limit also applies to wire bodies.
    const std::string deep = "{\"userkey\":" + std::string(100, '[') + std::string(100, ']') + "}";
    EXPECT_FALSE(DecodeWireBody<SendUserTimeInfo>(EncodeBase64(deep), error));
    EXPECT_NE(error.find("nesting deeper"), std::string::npos) << error;
}

}  // namespace
}  // namespace vestiqora::codec
