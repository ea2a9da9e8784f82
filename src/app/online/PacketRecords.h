// The request and reply records of the game server's packets, as the app
// names them. The records themselves belong to the wire codec shared with
// the server, so the two sides cannot disagree about a member.
#pragma once

#include "codec/PacketRecords.h"

namespace vestiqora {

using codec::RecvIPInfo;
using codec::RecvUserInfoGet;
using codec::RecvUserInfoRegist;
using codec::RecvUserSaveData;
using codec::RecvUserTimeInfo;
using codec::SendUerInfoRegist;
using codec::SendUserInfoGet;
using codec::SendUserSaveData;
using codec::SendUserSaveDataGet;
using codec::SendUserTimeInfo;
using codec::UserInfoGetData;
using codec::UserInfoGetDItemlist;
using codec::UserSaveData;

// Logs the copy one line per value: coins, save pages, offers, stamps, colours.
void Print(const UserSaveData& copy);

// The lists as the log shows them: "[a, b]".
std::string ListText(const std::vector<std::string>& list);
std::string ListText(const std::vector<int32_t>& list);

}  // namespace vestiqora
