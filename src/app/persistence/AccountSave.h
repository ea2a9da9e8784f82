// The account values kept in the device preference store: user id, sign-in
// e-mail, coins and the reward-shop progress, plus the obtained shop offers,
// which live in memory only and are rebuilt at every start.
//
// One AccountSave belongs to each SaveData; Instance() is the one of the
// SaveData alive now (nullptr before it exists), so a test or a second run
// that builds a new SaveData starts from what the store holds, not from a
// left-over singleton.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/persistence/AccountSaveUnlockedContents.h"

namespace platform {
class PreferenceStore;
}

namespace vestiqora {

class AccountSave {
public:
    static constexpr std::string_view kUserIDKey = "UserID";
    static constexpr std::string_view kUserEMailKey = "UserEMail";
    static constexpr std::string_view kCoinKey = "Coin";
    static constexpr std::string_view kUnlockedContentsKey = "UnlockedContents";
    // Where a value of "UnlockedContents" that cannot be decoded is kept;
    // ".2", ".3", ... are appended when earlier ones are taken.
    static constexpr std::string_view kDamagedUnlockedContentsKey = "UnlockedContents.damaged";
    static constexpr int32_t kDefaultCoin = 60;

    explicit AccountSave(platform::PreferenceStore& preferences);
    ~AccountSave();
    AccountSave(const AccountSave&) = delete;
    AccountSave& operator=(const AccountSave&) = delete;

    static AccountSave* Instance();

    // Reads the four preferences; missing keys give the defaults.
    void LoadAccount();
    // Writes the four preferences in one transaction. False after logging.
    bool SaveAccount();

    std::string userID;
    std::string userEMail;
    int32_t coin = kDefaultCoin;
    std::vector<std::string> purchasedItems;
    AccountSaveUnlockedContents m_unlockedContents;

private:
    void KeepDamagedUnlockedContents(const std::vector<std::byte>& raw);

    platform::PreferenceStore& preferences;
    static AccountSave* instance;
};

}  // namespace vestiqora
