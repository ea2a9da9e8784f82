/*
 * Wraps the Base64 codec and turns reply text into JSON by plain substring replacement, without
 * parsing it.
 */
#include "app/online/Base64Tool.h"

#include "codec/Base64.h"

namespace vestiqora {
namespace {

// Inserted text is not scanned again. The pattern must not be empty, since the search would then
// never advance.
std::string ReplaceAll(std::string text, std::string_view from, std::string_view to) {
    std::string out;
    out.reserve(text.size());
    std::size_t start = 0;
    for (std::size_t found; (found = text.find(from, start)) != std::string::npos;
         start = found + from.size())
        out.append(text, start, found - start).append(to);
    out.append(text, start);
    return out;
}

}  // namespace

std::string Base64Tool::Encoding(std::string_view text) { return codec::EncodeBase64(text); }

std::optional<std::string> Base64Tool::Decoding(std::string_view base64) {
    std::string error;
    auto text = codec::DecodeBase64(base64, error);
    if (!text) return std::nullopt;
    // The u' prefix goes first: {u'a': 'b'} becomes {"a": "b"}, while the other order would leave
    // a stray u.
    return ReplaceAll(ReplaceAll(std::move(*text), "u'", "'"), "'", "\"");
}

std::string Base64Tool::ReplaceError(std::string_view text) {
    // For example, {"a":"{\"b\":1}"} ends as {"a":{"b":1}}.
    std::string out = ReplaceAll(std::string(text), "\"{", "{");
    out = ReplaceAll(std::move(out), "}\"", "}");
    return ReplaceAll(std::move(out), "\\", "");
}

}  // namespace vestiqora
