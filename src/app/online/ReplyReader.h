// Turns a reply body of the game server into a record. Strict JSON is tried
// first, so a value holding an apostrophe or a backslash arrives intact; the
// quote repair of Base64Tool runs only on a text that is not JSON, which is
// what older servers sent.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "app/online/PacketRecords.h"
#include "codec/RecordJson.h"

namespace vestiqora {

class ReplyReader {
public:
    // Packet replies are Base64; the discovery endpoint answers in plain text.
    enum class Body { Base64, Plain };

    struct Reply {
        nlohmann::json document;  // a JSON object
        std::string text;         // the JSON text it was read from
    };

    // nullopt with error set when the body is not Base64 (Base64 bodies) or
    // neither it nor its repair is a JSON object.
    static std::optional<Reply> Read(std::string_view body, Body kind, std::string& error);

    // The record, or nullopt with error naming the member that does not fit.
    // A stored copy may come as a nested object or as a string holding one.
    template <codec::PacketRecord R>
    static std::optional<R> Map(const Reply& reply, std::string& error) {
        if constexpr (std::is_same_v<R, RecvUserSaveData>) {
            auto document = reply.document;
            if (!UnquoteCopy(document, error)) return std::nullopt;
            return codec::RecordFromJson<R>(document, error);
        } else {
            return codec::RecordFromJson<R>(reply.document, error);
        }
    }

private:
    static bool UnquoteCopy(nlohmann::json& document, std::string& error);
};

}  // namespace vestiqora
