/*
 * Turns the account record into bytes and back; the bytes carry no field names, so both directions
 * must list the same fields in the same order and with the same widths.
 */
#include "app/persistence/AccountInfo.h"

#include "app/persistence/RecordReader.h"
#include "app/persistence/RecordWriter.h"

namespace vestiqora {

std::vector<std::byte> AccountInfo::Encode() const {
    RecordWriter writer;
    writer.U32(kEncodingVersion);
    writer.I32(SaveVersion);
    writer.I32(loginAccountType);
    writer.Bool(IsFirstLogin);
    writer.Bool(IsUserAgreed);
    writer.Bool(BgmPlay);
    writer.Bool(EffectPlay);
    // Whole seconds on the local clock, the same unit Decode wraps the number in.
    writer.I64(lastDailyReward.time_since_epoch().count());
    return writer.Take();
}

std::optional<AccountInfo> AccountInfo::Decode(std::span<const std::byte> bytes) {
    RecordReader reader(bytes);
    if (reader.U32() != kEncodingVersion) return std::nullopt;
    AccountInfo info;
    info.SaveVersion = reader.I32();
    info.loginAccountType = reader.I32();
    info.IsFirstLogin = reader.Bool();
    info.IsUserAgreed = reader.Bool();
    info.BgmPlay = reader.Bool();
    info.EffectPlay = reader.Bool();
    info.lastDailyReward = DateTime(std::chrono::seconds(reader.I64()));
    // Truncated input reads as zeros above and is refused here.
    if (!reader.Finish()) return std::nullopt;
    return info;
}

}  // namespace vestiqora
