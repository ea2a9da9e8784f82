// Request bodies and bearer tokens come from anyone on the network: any bytes
// must decode or be refused without a crash, and a body that decodes must
// encode back to a body that decodes to the same record.
#include <cstddef>
#include <cstdint>
#include <string>

#include "codec/PacketRecords.h"
#include "codec/RecordJson.h"
#include "codec/UserSaveDataRules.h"
#include "server/auth/TokenVerifier.h"

namespace {

using namespace vestiqora;

template <class Request>
void Decode(const std::string& body) {
    std::string error;
    const auto request = codec::DecodeWireBody<Request>(body, error);
    if (!request) return;
    const auto again = codec::DecodeWireBody<Request>(codec::EncodeWireBody(*request), error);
    if (!again || codec::EncodeRecord(*again) != codec::EncodeRecord(*request)) __builtin_trap();
}

const server::TokenVerifier& Verifier() {
    static server::TokenVerifier verifier;
    static const bool trusted = [] {
        verifier.Trust({"https://issuer.example", {"client"}, "google", {{"k1", server::GenerateEcKey()}}});
        return true;
    }();
    (void)trusted;
    return verifier;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string body(reinterpret_cast<const char*>(data), size);
    Decode<codec::SendUerInfoRegist>(body);
    Decode<codec::SendUserInfoGet>(body);
    Decode<codec::SendUserTimeInfo>(body);
    Decode<codec::SendUserSaveDataGet>(body);
    Decode<codec::SendUserSaveData>(body);
    std::string error;
    if (const auto store = codec::DecodeWireBody<codec::SendUserSaveData>(body, error)) {
        codec::DecodeUserSaveData(store->savedata, error);
    }
    codec::DecodeUserSaveData(body, error);
    std::string why;
    Verifier().Verify(body, 1'800'000'000, why);
    return 0;
}
