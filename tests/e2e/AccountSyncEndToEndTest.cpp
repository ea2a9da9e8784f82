// The app's account flow against the real game server: vestiqora-server
// started on a free port over SQLite, then over a throw-away PostgreSQL, with
// tokens from its development issuer, and the app's own HTTP client, account
// manager and persistence in between.
#include "e2e/AccountSyncFixture.h"

namespace {

using e2etest::AccountSync;
using servertest::Backend;
using vestiqora::SaveData;
using vestiqora::UserAccountManager;

TEST_P(AccountSync, RegisterInfoTimeAndACopyStoredAndLoadedBack) {
    const std::string token = DevToken("mia@example.org");
    ASSERT_FALSE(token.empty());
    account->SetIdToken(token);
    std::vector<std::string> told;
    account->OnUserInfoGet = [&](const std::string& id, const std::vector<std::string>& items) {
        told = items;
        told.insert(told.begin(), id);
    };

    account->Initilize("mia@example.org.g", 1);
    account->RegistUser("mia@example.org.g", 1);
    ASSERT_TRUE(AnswerAll());
    ASSERT_TRUE(account->HaveUserID()) << "the registration's ok asked for the user info";
    EXPECT_EQ(account->UserID().size(), 32u) << account->UserID();
    EXPECT_EQ(told, std::vector<std::string>{account->UserID()});

    account->GetServerTime();
    ASSERT_TRUE(AnswerAll());
    const auto today = std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now());
    const auto serverDay = std::chrono::floor<std::chrono::days>(account->ServerTime()).time_since_epoch();
    EXPECT_LE(std::chrono::abs(serverDay - today.time_since_epoch()), std::chrono::days(1));

    // The account as sign-in leaves it, then changed on this device.
    save->SetUserID(account->UserID());
    save->SetCoin(120);
    save->UnlockCustomColor(3);
    save->UnlockItem("hat", 102);
    save->IncreaseItemStampCount(4);
    account->SendSaveData();
    ASSERT_TRUE(AnswerAll());
    EXPECT_EQ(TakeAlerts(), std::vector<std::string>{"Your save data has been uploaded to the server."});

    // Another device of the same account: a fresh account record, loaded from the server.
    save->SetCoin(5);
    account->GetSaveData();
    ASSERT_TRUE(AnswerAll());
    EXPECT_EQ(TakeAlerts(), std::vector<std::string>{"Your save data has been loaded from the server."});
    EXPECT_EQ(save->Coin(), 120);
    EXPECT_EQ(save->UnlockCustomColorIndices(), std::vector<int32_t>{3});
    EXPECT_TRUE(save->IsItemPurchased("hat", 102));
    EXPECT_EQ(save->GetItemStampCount(4), 1);
}

TEST_P(AccountSync, AnotherAccountsTokenCannotReadTheCopy) {
    account->SetIdToken(DevToken("mia@example.org"));
    account->OnUserInfoGet = [](const std::string&, const std::vector<std::string>&) {};
    account->Initilize("mia@example.org.g", 1);
    account->RegistUser("mia@example.org.g", 1);
    ASSERT_TRUE(AnswerAll());
    ASSERT_TRUE(account->HaveUserID());
    save->SetUserID(account->UserID());
    account->SendSaveData();
    ASSERT_TRUE(AnswerAll());
    TakeAlerts();

    // The same user id, asked for with someone else's token.
    account->SetIdToken(DevToken("eve@example.org"));
    save->SetCoin(7);
    engine::LogCapture log;
    account->GetSaveData();
    ASSERT_TRUE(AnswerAll());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Status Code: 403")) << "refused by the server";
    EXPECT_EQ(save->Coin(), 7);
    EXPECT_EQ(TakeAlerts(), std::vector<std::string>{
                                "Couldn't load your save data from the server. Please try again later."});
}

INSTANTIATE_TEST_SUITE_P(Backends, AccountSync, testing::Values(Backend::Sqlite, Backend::Postgres),
                         servertest::BackendName);

}  // namespace
