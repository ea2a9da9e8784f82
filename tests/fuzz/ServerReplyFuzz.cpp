// Replies come from a server over the network: any body must be read,
// repaired, mapped and checked without a crash. The first byte picks how
// the rest arrives: as the body itself, as the Base64 of it, or as the
// discovery endpoint's plain text.
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/online/ReplyReader.h"
#include "codec/Base64.h"
#include "codec/UserSaveDataRules.h"

namespace {

template <class R>
void MapAs(const vestiqora::ReplyReader::Reply& reply) {
    std::string error;
    auto record = vestiqora::ReplyReader::Map<R>(reply, error);
    if constexpr (std::is_same_v<R, vestiqora::RecvUserSaveData>) {
        if (record) vestiqora::codec::CheckUserSaveData(record->savedata, error);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    using vestiqora::ReplyReader;
    const auto mode = data[0] % 3;
    const auto kind = mode == 2 ? ReplyReader::Body::Plain : ReplyReader::Body::Base64;
    const std::string body = mode == 1 ? vestiqora::codec::EncodeBase64(text) : text;
    std::string error;
    const auto reply = ReplyReader::Read(body, kind, error);
    if (!reply) return 0;
    MapAs<vestiqora::RecvUserInfoRegist>(*reply);
    MapAs<vestiqora::RecvUserInfoGet>(*reply);
    MapAs<vestiqora::RecvUserTimeInfo>(*reply);
    MapAs<vestiqora::RecvUserSaveData>(*reply);
    MapAs<vestiqora::RecvIPInfo>(*reply);
    return 0;
}
