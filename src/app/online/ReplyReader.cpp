/*
 * Decodes a reply body to text, parses it strictly, and parses a repaired text only when that
 * fails. Read yields the document with the exact text it came from; UnquoteCopy then lets Map
 * treat a stored copy sent as a string like a nested object.
 */
#include "app/online/ReplyReader.h"

#include "app/online/Base64Tool.h"
#include "codec/Base64.h"
#include "codec/Json.h"

namespace vestiqora {
namespace {

std::optional<nlohmann::json> ParseObject(std::string_view text, std::string& error) {
    auto document = codec::ParseJson(text, error);
    // Valid JSON such as [1] is refused too, since members are looked up by name afterwards.
    if (document && !document->is_object()) {
        error = "not a JSON object";
        return std::nullopt;
    }
    return document;
}

}  // namespace

std::optional<ReplyReader::Reply> ReplyReader::Read(std::string_view body, Body kind, std::string& error) {
    std::string text(body);
    if (kind == Body::Base64) {
        auto decoded = codec::DecodeBase64(body, error);
        if (!decoded) return std::nullopt;
        text = std::move(*decoded);
    }
    // A strict failure is not final, so its message stays out of the caller's error.
    std::string strictError;
    if (auto document = ParseObject(text, strictError)) return Reply{std::move(*document), std::move(text)};
    // Decoding cannot fail on a body that DecodeBase64 accepted.
    std::string repaired =
        Base64Tool::ReplaceError(kind == Body::Base64 ? *Base64Tool::Decoding(body) : text);
    if (auto document = ParseObject(repaired, error)) return Reply{std::move(*document), std::move(repaired)};
    return std::nullopt;
}

bool ReplyReader::UnquoteCopy(nlohmann::json& document, std::string& error) {
    const auto found = document.find("savedata");
    // A missing or non-string savedata passes here and reaches RecordFromJson unchanged.
    if (found == document.end() || !found->is_string()) return true;
    auto copy = ParseObject(found->get<std::string>(), error);
    if (!copy) {
        error = "'savedata' holds no JSON object: " + error;
        return false;
    }
    *found = std::move(*copy);
    return true;
}

}  // namespace vestiqora
