// What the server does for each packet, free of HTTP: the caller hands in the
// account of a verified token and the decoded request record and gets the
// reply record back, or a ServiceRefusal. Nothing is kept between requests,
// so any number of server processes can share one database.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "codec/PacketRecords.h"
#include "server/auth/TokenVerifier.h"
#include "server/db/AccountStore.h"

namespace vestiqora::server {

class AccountService {
public:
    using Clock = std::function<int64_t()>;  // Unix seconds

    AccountService(AccountStore& store, Clock clock, std::string publicBaseUri);

    codec::RecvUserInfoRegist Regist(const VerifiedAccount& who, const codec::SendUerInfoRegist& request);
    codec::RecvUserInfoGet Info(const VerifiedAccount& who, const codec::SendUserInfoGet& request);
    codec::RecvUserTimeInfo Time(const VerifiedAccount& who, const codec::SendUserTimeInfo& request);
    codec::RecvUserSaveData LoadCopy(const VerifiedAccount& who, const codec::SendUserSaveDataGet& request);
    codec::RecvUserInfoRegist StoreCopy(const VerifiedAccount& who, const codec::SendUserSaveData& request);
    codec::RecvIPInfo IpInfo(const codec::SendUserSaveDataGet& request);

    // A fresh user id: 128 random bits as 32 lowercase hex digits.
    static std::string NewUserId();

private:
    void RequireOwnKey(const VerifiedAccount& who, const std::string& userkey) const;
    Account RequireOwnUserId(const VerifiedAccount& who, const std::string& userid);

    AccountStore& store_;
    Clock clock_;
    std::string publicBaseUri_;
};

}  // namespace vestiqora::server
