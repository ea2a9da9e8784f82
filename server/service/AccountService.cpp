/*
 * Handlers whose packet names an account first check that key or user id against the verified
 * token, and only then touch the store or build a reply. A mismatch throws ServiceRefusal. An
 * account missing in Info or a copy missing in LoadCopy is answered with "error", while stored
 * data that does not decode throws std::runtime_error, as the request is not to blame. StoreCopy
 * writes what the other two read: the copy for LoadCopy and its item list for Info.
 */
#include "server/service/AccountService.h"

#include <openssl/rand.h>

#include <ctime>

#include "codec/RecordJson.h"
#include "codec/UserSaveDataRules.h"
#include "server/service/ServiceRefusal.h"

namespace vestiqora::server {

namespace {

const std::string kOk = "ok";
const std::string kError = "error";

// Formats in UTC. A result that does not fit the 64-byte buffer comes back as an empty string.
std::string Format(int64_t now, const char* format) {
    const std::time_t t = std::time_t(now);
    std::tm parts{};
    gmtime_r(&t, &parts);
    char text[64];
    return std::string(text, std::strftime(text, sizeof text, format, &parts));
}

}  // namespace

AccountService::AccountService(AccountStore& store, Clock clock, std::string publicBaseUri)
    : store_(store), clock_(std::move(clock)), publicBaseUri_(std::move(publicBaseUri)) {}

std::string AccountService::NewUserId() {
    unsigned char bytes[16];
    if (RAND_bytes(bytes, sizeof bytes) != 1) throw std::runtime_error("no random bytes");
    static constexpr char kHex[] = "0123456789abcdef";
    std::string id;
    // Two digits per byte, high half first: 0xA7 gives "a7" and 0x05 gives "05", so the length is
    // the same for every id.
    for (unsigned char b : bytes) {
        id += kHex[b >> 4];
        id += kHex[b & 15];
    }
    return id;
}

void AccountService::RequireOwnKey(const VerifiedAccount& who, const std::string& userkey) const {
    if (userkey != who.accountKey) throw ServiceRefusal(RefusalKind::Forbidden, "userkey is not the token's");
}

Account AccountService::RequireOwnUserId(const VerifiedAccount& who, const std::string& userid) {
    if (userid.empty()) throw ServiceRefusal(RefusalKind::Forbidden, "empty userid");
    auto account = store_.FindByUserId(userid);
    // An unknown id and another account's id get the same answer, so the
    // reply tells nothing about which ids exist.
    if (!account || account->accountKey != who.accountKey) {
        throw ServiceRefusal(RefusalKind::Forbidden, "userid is not the token's");
    }
    return *account;
}

codec::RecvUserInfoRegist AccountService::Regist(const VerifiedAccount& who,
                                                 const codec::SendUerInfoRegist& request) {
    RequireOwnKey(who, request.userkey);
    // A new id is offered on every call. The reply does not carry the account's id; the app gets
    // it from Info.
    store_.Register(who.accountKey, request.platformid, NewUserId(), clock_());
    return {kOk, ""};
}

codec::RecvUserInfoGet AccountService::Info(const VerifiedAccount& who,
                                            const codec::SendUserInfoGet& request) {
    RequireOwnKey(who, request.userkey);
    const auto account = store_.FindByKey(who.accountKey);
    if (!account) return {kError, {}};
    codec::RecvUserInfoGet reply{kOk, {account->userId, {}, account->platform}};
    // Without stored items the reply is still "ok", with an empty list.
    if (account->items) {
        std::string error;
        auto items = codec::DecodeRecord<codec::UserInfoGetDItemlist>(*account->items, error);
        if (!items) throw std::runtime_error("stored offer codes unreadable: " + error);
        reply.data.itemlist = std::move(*items);
    }
    return reply;
}

codec::RecvUserTimeInfo AccountService::Time(const VerifiedAccount& who,
                                             const codec::SendUserTimeInfo& request) {
    RequireOwnKey(who, request.userkey);
    // The clock is read once, so the three fields agree even when the day changes during the call.
    // A clock value of 0 gives week 1 and phase 4, as the Unix epoch fell on a Thursday.
    const int64_t now = clock_();
    // weeknum: the ISO week of the year; phase: the ISO day of the week (1 Monday).
    return {request.userkey, Format(now, "%Y-%m-%dT%H:%M:%SZ"), std::stoi(Format(now, "%V")),
            std::stoi(Format(now, "%u"))};
}

codec::RecvUserSaveData AccountService::LoadCopy(const VerifiedAccount& who,
                                                 const codec::SendUserSaveDataGet& request) {
    const Account account = RequireOwnUserId(who, request.userid);
    // The id is sent back even without a copy.
    if (!account.copy) return {kError, account.userId, {}};
    std::string error;
    auto copy = codec::DecodeUserSaveData(*account.copy, error);
    if (!copy) throw std::runtime_error("stored copy unreadable: " + error);
    return {kOk, account.userId, *copy};
}

codec::RecvUserInfoRegist AccountService::StoreCopy(const VerifiedAccount& who,
                                                    const codec::SendUserSaveData& request) {
    RequireOwnUserId(who, request.userid);
    std::string error;
    // The copy is decoded and encoded again, so the store gets the server's own encoding and never
    // the text as it was sent.
    const auto copy = codec::DecodeUserSaveData(request.savedata, error);
    if (!copy) throw ServiceRefusal(RefusalKind::BadRequest, "savedata: " + error);
    // The item list is stored beside the copy so that Info need not decode the whole copy. The
    // check above and this write are separate store calls, so a false result here gets the same
    // refusal as a failed check.
    if (!store_.StoreCopy(who.accountKey, request.userid, codec::EncodeRecord(*copy),
                          codec::EncodeRecord(codec::UserInfoGetDItemlist{copy->itemlist}), clock_())) {
        throw ServiceRefusal(RefusalKind::Forbidden, "userid is not the token's");
    }
    return {kOk, ""};
}

codec::RecvIPInfo AccountService::IpInfo(const codec::SendUserSaveDataGet&) { return {kOk, publicBaseUri_}; }

}  // namespace vestiqora::server
