// The device's UI language, as the app asks for it.
#pragma once

#include <string_view>

namespace platform {

enum class SystemLanguage { Unknown, English, Korean, Japanese, French, German, Spanish, Chinese, Other };

// Reads a POSIX locale or a language tag ("ko_KR.UTF-8", "ja", "fr-CA", "C").
SystemLanguage LanguageFromLocale(std::string_view locale);

}  // namespace platform
