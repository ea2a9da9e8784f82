// The URL-safe Base64 without padding that sign-in tokens use, over the
// strict wire decoder.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vestiqora::server {

std::string EncodeBase64Url(std::string_view bytes);
std::optional<std::string> DecodeBase64Url(std::string_view text);

}  // namespace vestiqora::server
