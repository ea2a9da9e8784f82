/*
 * Turns a locale string into a language by its leading letters, lowercased and looked up in a
 * small table.
 */
#include "platform/device/SystemLanguage.h"

#include <array>
#include <cctype>
#include <string>
#include <utility>

namespace platform {

SystemLanguage LanguageFromLocale(std::string_view locale) {
    static constexpr std::array<std::pair<std::string_view, SystemLanguage>, 7> codes{{
        {"en", SystemLanguage::English},
        {"ko", SystemLanguage::Korean},
        {"ja", SystemLanguage::Japanese},
        {"fr", SystemLanguage::French},
        {"de", SystemLanguage::German},
        {"es", SystemLanguage::Spanish},
        {"zh", SystemLanguage::Chinese},
    }};
    std::string code;
    for (char c : locale) {
        // Stops at the first non-letter, so "ko_KR.UTF-8" gives "ko". The cast matters because
        // isalpha is undefined for negative chars.
        if (!std::isalpha(static_cast<unsigned char>(c))) break;
        code += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    if (code.empty() || code == "c" || code == "posix") return SystemLanguage::Unknown;
    // The whole code must match: "eng" is Other, not English.
    for (const auto& [prefix, language] : codes)
        if (code == prefix) return language;
    return SystemLanguage::Other;
}

}  // namespace platform
