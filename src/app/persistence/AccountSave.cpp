/*
 * Mirrors four stored preferences in plain fields: LoadAccount fills them, callers change them in
 * memory, and SaveAccount writes them back as one set. Contents that cannot be decoded are copied
 * to a spare key during the load, before any save can replace them. The object built last is the
 * one Instance returns.
 */
#include "app/persistence/AccountSave.h"

#include "engine/runtime/Logger.h"
#include "platform/storage/PreferenceStore.h"

namespace vestiqora {

AccountSave* AccountSave::instance = nullptr;

AccountSave::AccountSave(platform::PreferenceStore& preferences) : preferences(preferences) {
    instance = this;
}

AccountSave::~AccountSave() {
    // An older object destroyed after a newer one was built must not unregister the newer one.
    if (instance == this) instance = nullptr;
}

AccountSave* AccountSave::Instance() { return instance; }

void AccountSave::LoadAccount() {
    userID = preferences.GetString(kUserIDKey, "");
    userEMail = preferences.GetString(kUserEMailKey, "");
    coin = static_cast<int32_t>(preferences.GetInt(kCoinKey, kDefaultCoin));
    // Emptied first, so a missing or undecodable value does not leave the contents of an earlier
    // load.
    m_unlockedContents = {};
    const auto raw = preferences.GetBytes(kUnlockedContentsKey);
    if (raw.empty()) return;
    if (auto decoded = AccountSaveUnlockedContents::Decode(raw)) {
        m_unlockedContents = std::move(*decoded);
        return;
    }
    // The next SaveAccount replaces the value; keep the bytes first so that
    // the user's shop progress can still be recovered.
    KeepDamagedUnlockedContents(raw);
}

void AccountSave::KeepDamagedUnlockedContents(const std::vector<std::byte>& raw) {
    std::string key(kDamagedUnlockedContentsKey);
    // With the plain key and ".2" both taken, the loop stops at ".3", so earlier damaged copies
    // are not overwritten.
    for (int n = 2; preferences.Get(key); ++n)
        key = std::string(kDamagedUnlockedContentsKey) + "." + std::to_string(n);
    if (preferences.Set({{key, raw}}))
        engine::Logger::LogError("AccountSave - damaged UnlockedContents kept aside as " + key +
                                 ", starting with empty contents");
    else
        engine::Logger::LogError(
            "AccountSave - damaged UnlockedContents could not be kept aside, "
            "starting with empty contents");
}

bool AccountSave::SaveAccount() {
    const bool stored = preferences.Set({
        {std::string(kUserIDKey), userID},
        {std::string(kUserEMailKey), userEMail},
        {std::string(kCoinKey), std::int64_t{coin}},
        {std::string(kUnlockedContentsKey), m_unlockedContents.Encode()},
    });
    if (!stored)
        engine::Logger::LogError("AccountSave - SaveAccount failed, the stored preferences are unchanged");
    return stored;
}

}  // namespace vestiqora
