// What a stored account copy may hold. The server checks a copy before it
// stores it and the app before it applies one, so a damaged or hostile copy is
// refused whole instead of being half applied.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "codec/PacketRecords.h"

namespace vestiqora::codec {

inline constexpr int32_t kMaxCoin = 999'999'999;
inline constexpr int32_t kMaxSaveOpen = 1000;
inline constexpr int32_t kMaxStampCount = 5;
// Far above the catalogue (a few hundred offers and items), far below what
// would let one account fill the database.
inline constexpr size_t kMaxListLength = 1024;
inline constexpr size_t kMaxCodeLength = 64;

// True when the copy may be stored or applied; otherwise false with error
// naming the first rule it breaks. Repeated colour-button indices are not an
// error (the device appends them); they are dropped, keeping the first.
bool CheckUserSaveData(UserSaveData& copy, std::string& error);

// The copy in a JSON text, mapped and checked.
std::optional<UserSaveData> DecodeUserSaveData(std::string_view text, std::string& error);

}  // namespace vestiqora::codec
