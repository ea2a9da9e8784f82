// The outfit, account and unlocked-contents records come from files a user
// or another program can change. A decoder takes a record or refuses it; a
// record it takes must encode back to exactly the bytes it came from, so
// that loading and saving again never changes what was stored. The first
// byte picks the record type; the rest is the record.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "app/persistence/AccountInfo.h"
#include "app/persistence/AccountSaveUnlockedContents.h"
#include "app/persistence/SaveContext.h"

namespace {

template <class Record>
void RoundTrip(std::span<const std::byte> bytes) {
    const auto record = Record::Decode(bytes);
    if (!record) return;
    const std::vector<std::byte> again = record->Encode();
    if (!std::equal(again.begin(), again.end(), bytes.begin(), bytes.end())) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const std::span<const std::byte> record(reinterpret_cast<const std::byte*>(data) + 1, size - 1);
    switch (data[0] % 3) {
        case 0:
            RoundTrip<vestiqora::SaveContext>(record);
            break;
        case 1:
            RoundTrip<vestiqora::AccountInfo>(record);
            break;
        default:
            RoundTrip<vestiqora::AccountSaveUnlockedContents>(record);
            break;
    }
    return 0;
}
