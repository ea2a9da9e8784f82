// The body codec of the game server's packets: requests go out as Base64 of
// their JSON text; replies come back as Base64 of a text that older servers
// wrote in a scripting language's dictionary style, which Decoding and
// ReplaceError turn into JSON.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vestiqora {

class Base64Tool {
public:
    // The UTF-8 text, Base64-encoded (standard alphabet, padded, one line).
    static std::string Encoding(std::string_view text);
    // Base64-decodes, then turns u'...' and '...' strings into "..." strings;
    // nullopt when the text is not Base64.
    static std::optional<std::string> Decoding(std::string_view base64);
    // Unquotes nested objects carried as strings ("{ and }" lose their quote)
    // and removes every backslash.
    static std::string ReplaceError(std::string_view text);
};

}  // namespace vestiqora
