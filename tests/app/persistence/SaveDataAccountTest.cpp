// The account side of SaveData: the account file and the preference store
// read and written together, coins with their display, stamps, unlocked
// items and colours, obtained offers, and damaged or unwritable storage.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/persistence/AccountSave.h"
#include "app/persistence/PersistenceFixture.h"
#include "app/persistence/UserInfo.h"
#include "engine/runtime/Logger.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Text.h"

namespace {

using persistencetest::Bytes;
using persistencetest::PersistenceFixture;
using vestiqora::AccountInfo;
using vestiqora::AccountSave;
using vestiqora::AccountSaveUnlockedContents;
using vestiqora::SaveData;
using Pairs = std::vector<std::pair<std::string, int32_t>>;
using namespace std::chrono;

// Drives the account side of SaveData and checks three views of it: the getters, the account file
// in serializer and the values in preferences. StartRun() replaces the host and the SaveData but
// leaves both stores alone, so a LoadAccount() after it shows what was really written, and save
// must be read afresh because it then points to a new object. Shop and package tables are absent
// until a test calls LoadTables(); they outlast StartRun(). The later tests plant unreadable bytes
// or make the stores refuse writes, then check what survives.
class SaveDataAccount : public PersistenceFixture {
protected:
    // Reads the bytes in the preference store, not the state in memory, so a test can tell a saved
    // change from an unsaved one. A failed decode is reported and then replaced by empty contents,
    // which lets the calling test run on.
    AccountSaveUnlockedContents StoredContents() {
        auto decoded = AccountSaveUnlockedContents::Decode(preferences.GetBytes("UnlockedContents"));
        EXPECT_TRUE(decoded) << "the stored UnlockedContents do not decode";
        return decoded.value_or(AccountSaveUnlockedContents{});
    }
    // Joins the two parallel lists by position, so one comparison checks types, indices and order
    // together. It relies on GetEnableItems filling both lists to the same length.
    Pairs EnabledItems() const {
        std::vector<std::string> types;
        std::vector<int32_t> indices;
        save->GetEnableItems(types, indices);
        Pairs out;
        for (std::size_t i = 0; i < types.size(); ++i) out.emplace_back(types[i], indices[i]);
        return out;
    }
    // Offer ids come first, counts second. The lists start empty on each call because
    // GetItemStamps appends to what it is given.
    std::pair<std::vector<int32_t>, std::vector<int32_t>> Stamps() const {
        std::pair<std::vector<int32_t>, std::vector<int32_t>> out;
        save->GetItemStamps(out.first, out.second);
        return out;
    }
};

TEST_F(SaveDataAccount, FreshInstallHasTheDefaultAccountAndStoresItAtOnce) {
    reachability.reachability = platform::Reachability::ReachableViaLocalAreaNetwork;
    engine::LogCapture log;
    save->LoadAccount();

    EXPECT_EQ(save->Coin(), 60);
    EXPECT_EQ(save->UnlockedSaveSlot(), 33);
    EXPECT_TRUE(save->IsFirstLogin());
    EXPECT_FALSE(save->UserAgree());
    EXPECT_TRUE(save->IsBGMPlay());
    EXPECT_TRUE(save->IsEffectPlay());
    EXPECT_TRUE(save->IsOfflineMode());  // a network, but not signed in
    EXPECT_EQ(save->LoginAccountType(), 0);
    EXPECT_EQ(save->UserID(), "");
    EXPECT_FALSE(save->IsHaveUserID());
    EXPECT_EQ(save->UserEmail(), "");
    EXPECT_TRUE(save->PurchasedItems().empty());

    const auto reward = save->LastRewardTime();
    // Rounding down to whole days splits the time into a date and the time since midnight, so
    // 08:00 on 17 October 1983 is checked as two readable parts.
    const auto day = floor<days>(reward);
    EXPECT_EQ(year_month_day{day}, year{1983} / October / 17);
    EXPECT_EQ(reward - day, hours{8});

    // No save was asked for: loading from empty storage has already written a file, and it decodes
    // to a default AccountInfo.
    const auto* file = serializer.Content("vestiqora.acc");
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(AccountInfo::Decode(*file), AccountInfo{});

    const auto lines = log.Texts(engine::LogLevel::Info);
    // front() and back() need a non-empty list, and two entries make them different lines.
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines.front(), "SaveData - LoadAccount In");
    EXPECT_EQ(lines.back(), "SaveData - LoadAccount Out");
    EXPECT_TRUE(log.Texts(engine::LogLevel::Error).empty());
}

TEST_F(SaveDataAccount, UnlockedSaveSlotIgnoresWhatIsSet) {
    save->LoadAccount();
    save->SetUnlockedSaveSlot(5);
    EXPECT_EQ(save->UnlockedSaveSlot(), 33);
}

TEST_F(SaveDataAccount, OfflineWithoutAnyNetworkOrWithoutSignIn) {
    using R = platform::Reachability;
    // Being online takes both a network and a login type other than 0. Type 1 without a network is
    // offline, and so is type 0 on a carrier network; type 2 on a local network is online.
    const struct {
        R reach;
        int32_t loginType;
        bool offline;
    } cases[] = {
        {R::NotReachable, 0, true},
        {R::NotReachable, 1, true},
        {R::ReachableViaCarrierDataNetwork, 0, true},
        {R::ReachableViaCarrierDataNetwork, 1, false},
        {R::ReachableViaLocalAreaNetwork, 2, false},
    };
    // One load serves all the rows: IsOfflineMode() follows the present reachability and login
    // type, with no save or reload between them.
    save->LoadAccount();
    for (const auto& c : cases) {
        reachability.reachability = c.reach;
        save->SetLoginAccountType(c.loginType);
        EXPECT_EQ(save->IsOfflineMode(), c.offline) << static_cast<int>(c.reach) << " / " << c.loginType;
    }
}

TEST_F(SaveDataAccount, CoinSetterRefreshesTheDisplayThenSaves) {
    save->LoadAccount();
    auto& label = host->CreateObject("Coins");
    auto& text = label.AddComponent<engine::Text>();
    auto& info = label.AddComponent<vestiqora::UserInfo>();
    info.coinText = &text;
    int calls = 0;
    // Starts at -1, a value the label is not given here, so 95 afterwards proves that the callback
    // ran and that the new coin count could already be read inside it.
    int32_t shownDuringCall = -1;
    save->onCoinChanged = [&] {
        ++calls;
        info.UpdateUserInfo();
        shownDuringCall = std::stoi(text.GetText());
    };

    save->SetCoin(95);

    EXPECT_EQ(calls, 1);
    EXPECT_EQ(shownDuringCall, 95);
    EXPECT_EQ(text.GetText(), "95");
    EXPECT_EQ(save->Coin(), 95);
    EXPECT_EQ(preferences.GetInt("Coin", -1), 95);

    // The label, its text and info belong to the old host and are gone after this call. Only save,
    // which StartRun() has set anew, may be used from here on.
    StartRun().LoadAccount();
    EXPECT_EQ(save->Coin(), 95);
}

TEST_F(SaveDataAccount, SaveAccountWritesTheFourPreferencesInOneTransaction) {
    save->LoadAccount();
    // Drops whatever loading recorded, so the single transaction below comes from SaveAccount()
    // alone. It also shows that SetUserID() writes nothing by itself.
    preferences.transactions.clear();
    save->SetUserID("u-17");
    ASSERT_TRUE(save->SaveAccount());
    ASSERT_EQ(preferences.transactions.size(), 1u);
    std::vector<std::string> keys;
    for (const auto& [key, value] : preferences.transactions[0]) keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"UserID", "UserEMail", "Coin", "UnlockedContents"}));
    EXPECT_EQ(preferences.GetString("UserID"), "u-17");
}

TEST_F(SaveDataAccount, SecondRunReadsBackTheWholeAccount) {
    LoadTables();
    save->LoadAccount();
    save->SetUserID("u-17");
    save->SetUserEmail("someone@example.org.g");
    save->SetLoginAccountType(1);
    save->SetIsFirstLogin(false);
    save->SetUserAgree(true);
    save->SetIsBGMPlay(false);
    save->SetIsEffectPlay(false);
    // Hours, minutes and seconds are all non-zero, so a stored time cut to the day, hour or minute
    // would not compare equal after the restart.
    const auto rewarded = local_days{year{2024} / June / 1} + hours{21} + minutes{7} + seconds{3};
    save->SetLastRewardTime(rewarded);
    // Offer 4 is stamped before offer 3, so reading back {4, 3} shows that the order of adding is
    // stored and not a sorted one.
    save->IncreaseItemStampCount(4);
    save->IncreaseItemStampCount(3);
    save->UnlockItem("wing", 9);
    save->UnlockCustomColor(6);
    // With false the purchase stays in memory. It has to come before SetCoin(), whose save carries
    // it and the setters above into storage.
    save->PurchasedItem("t.picnic", false);
    save->SetCoin(123);  // saves the account

    StartRun().LoadAccount();
    EXPECT_EQ(save->UserID(), "u-17");
    EXPECT_TRUE(save->IsHaveUserID());
    EXPECT_EQ(save->UserEmail(), "someone@example.org.g");
    EXPECT_EQ(save->LoginAccountType(), 1);
    EXPECT_FALSE(save->IsFirstLogin());
    EXPECT_TRUE(save->UserAgree());
    EXPECT_FALSE(save->IsBGMPlay());
    EXPECT_FALSE(save->IsEffectPlay());
    EXPECT_EQ(save->LastRewardTime(), rewarded);
    EXPECT_EQ(save->Coin(), 123);
    EXPECT_EQ(Stamps().first, (std::vector<int32_t>{4, 3}));
    EXPECT_EQ(save->UnlockCustomColorIndices(), std::vector<int32_t>{6});
    EXPECT_TRUE(save->IsItemPurchased("wing", 9));
    EXPECT_TRUE(save->IsItemPurchased("onepiece", 200));  // from the picnic package
    // Obtained offers are rebuilt at start, not stored.
    EXPECT_TRUE(save->PurchasedItems().empty());
}

TEST_F(SaveDataAccount, PreferencesWinOverTheAccountFile) {
    save->LoadAccount();
    save->SetCoin(80);
    // Changes the store directly while the account in memory still holds 80. Reading 310 after the
    // restart shows that neither the account file nor the end of the first run brings 80 back.
    preferences.db.values["Coin"] = std::int64_t{310};
    preferences.db.values["UserID"] = std::string("from-prefs");
    StartRun().LoadAccount();
    EXPECT_EQ(save->Coin(), 310);
    EXPECT_EQ(save->UserID(), "from-prefs");
}

TEST_F(SaveDataAccount, StampsCountUpInFirstAddedOrder) {
    save->LoadAccount();
    engine::LogCapture log;
    save->IncreaseItemStampCount(7);
    save->IncreaseItemStampCount(7);
    EXPECT_EQ(save->GetItemStampCount(7), 2);
    // Asking for an unknown offer gives 0 and adds no entry; 99 is missing from the lists checked
    // below.
    EXPECT_EQ(save->GetItemStampCount(99), 0);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "Increase Item Stamp : 7"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "Get Item Stamp : 99"));

    save->IncreaseItemStampCount(-3);
    save->IncreaseItemStampCount(1);
    save->IncreaseItemStampCount(-3);
    // An offer's place is set by its first stamp: 7 was stamped twice, then -3, then 1, then -3
    // again, which gives counts 2, 2 and 1. A negative offer number is counted like the others.
    EXPECT_EQ(Stamps(), (std::pair{std::vector<int32_t>{7, -3, 1}, std::vector<int32_t>{2, 2, 1}}));

    // Setting replaces known counts in place and appends new offers.
    save->SetItemStamps({1, 12, 7}, {5, 3, 0});
    // Offer 7 keeps its first place with a count of 0, so zero does not remove an entry. Offer -3
    // is not named and keeps 2, offer 1 goes from 1 to 5, and the new offer 12 lands at the end
    // with 3.
    EXPECT_EQ(Stamps(), (std::pair{std::vector<int32_t>{7, -3, 1, 12}, std::vector<int32_t>{0, 2, 5, 3}}));

    // Out-lists are appended to, not replaced.
    std::vector<int32_t> ids{100}, counts{100};
    save->GetItemStamps(ids, counts);
    EXPECT_EQ(ids, (std::vector<int32_t>{100, 7, -3, 1, 12}));
}

TEST_F(SaveDataAccount, ListsOfDifferentLengthsApplyOnlyWhatPairsUp) {
    save->LoadAccount();
    engine::LogCapture log;
    save->SetItemStamps({4, 5, 6}, {1});
    EXPECT_EQ(Stamps(), (std::pair{std::vector<int32_t>{4}, std::vector<int32_t>{1}}));
    save->SetUnlockItems({"hat"}, {3, 4});
    EXPECT_EQ(EnabledItems(), (Pairs{{"hat", 3}}));
    // One warning for each mismatched call, not for each leftover: offers 5 and 6 and index 4 are
    // dropped, yet there are two warnings.
    EXPECT_EQ(log.Texts(engine::LogLevel::Warning).size(), 2u);
}

TEST_F(SaveDataAccount, OfferIsUnlockedOnceItsStampsReachTheCount) {
    save->LoadAccount();
    EXPECT_FALSE(save->IsUnlockedItem(3));  // tables not loaded, no stamps
    // Three stamps are exactly what offer 3 asks for, so the next check can fail to unlock only
    // for want of the tables.
    for (int i = 0; i < 3; ++i) save->IncreaseItemStampCount(3);
    EXPECT_FALSE(save->IsUnlockedItem(3));  // tables not loaded

    LoadTables();
    const struct {
        int32_t offer;
        int32_t stamps;  // -1: no entry
        bool unlocked;
    } cases[] = {
        {3, -1, false},  {3, 2, false}, {3, 3, true}, {3, 4, true},  // needs 3
        {0, -1, false},  {0, 0, true},                               // needs none, but needs an entry
        {42, 10, false},                                             // no such offer
    };
    for (const auto& c : cases) {
        // The new run drops stamps that were not saved. Without it the three stamps given above
        // would still be there, and the first row, which expects no entry for offer 3, would come
        // out unlocked.
        StartRun().LoadAccount();
        if (c.stamps >= 0) save->SetItemStamps({c.offer}, {c.stamps});
        EXPECT_EQ(save->IsUnlockedItem(c.offer), c.unlocked) << c.offer << " with " << c.stamps;
    }
}

TEST_F(SaveDataAccount, UnlockItemKeepsOnePairAndSkipsNegativeIndices) {
    save->LoadAccount();
    save->UnlockItem("hat", 4);
    save->UnlockItem("hat", 4);
    save->UnlockItem("hat", -1);
    save->UnlockItem("shirts", 4);
    save->UnlockItem("hat", 0);
    // Type and index together identify an item: the second hat 4 is dropped, while shirts 4 is a
    // new one. Index 0 is valid and only -1 is skipped.
    EXPECT_EQ(EnabledItems(), (Pairs{{"hat", 4}, {"shirts", 4}, {"hat", 0}}));
    EXPECT_TRUE(save->IsItemPurchased("hat", 4));
    EXPECT_FALSE(save->IsItemPurchased("hat", -1));
    EXPECT_FALSE(save->IsItemPurchased("bag", 4));

    // Adds to the items already unlocked and does not replace them. Of the four pairs only the
    // first bag 1 is new: hat 4 is known, the second bag 1 repeats the first, and wing has a
    // negative index.
    save->SetUnlockItems({"bag", "hat", "bag", "wing"}, {1, 4, 1, -2});
    EXPECT_EQ(EnabledItems(), (Pairs{{"hat", 4}, {"shirts", 4}, {"hat", 0}, {"bag", 1}}));
}

TEST_F(SaveDataAccount, CustomColoursKeepEveryUnlockInOrder) {
    save->LoadAccount();
    // Index 3 is unlocked twice and stays in the list twice, in memory and in storage; unlike item
    // pairs, colours are not checked for duplicates.
    for (int32_t index : {3, 1, 3}) save->UnlockCustomColor(index);
    EXPECT_EQ(save->UnlockCustomColorIndices(), (std::vector<int32_t>{3, 1, 3}));
    ASSERT_TRUE(save->SaveAccount());
    EXPECT_EQ(StoredContents().customColor, (std::vector<int32_t>{3, 1, 3}));
}

TEST_F(SaveDataAccount, PurchasingTwiceRecordsTheCodeAndUnlocksThePackageOnce) {
    LoadTables();
    save->LoadAccount();
    // With true the purchase is saved at once, which is why the stored contents can be read below
    // without a call to SaveAccount().
    save->PurchasedItem("t.picnic", true);
    save->PurchasedItem("t.picnic", true);

    EXPECT_EQ(save->PurchasedItems(), std::vector<std::string>{"t.picnic"});
    EXPECT_TRUE(save->IsPurchasedItem("t.picnic"));
    // Package 2 unlocks its five named pairs in table order; its sixth slot, with an empty type
    // and index -1, adds nothing.
    EXPECT_EQ(EnabledItems(),
              (Pairs{{"hat", 102}, {"onepiece", 200}, {"shoes", 302}, {"left_bracelet", 501}, {"bg", 3}}));
    const auto stored = StoredContents();
    EXPECT_EQ(stored.unlockedPackages, std::vector<int32_t>{2});
    EXPECT_EQ(stored.unlockedItems.size(), 5u);

    // A second package that shares a pair and has a negative index.
    save->PurchasedItem("t.school", false);
    // Package 3 adds four of its six pairs: hat 102 is already there and shoes has index -5.
    // Background 6 joins background 3 because the indices differ, which makes nine items in all.
    EXPECT_EQ(EnabledItems(), (Pairs{{"hat", 102},
                                     {"onepiece", 200},
                                     {"shoes", 302},
                                     {"left_bracelet", 501},
                                     {"bg", 3},
                                     {"hair", 32},
                                     {"shirts", 102},
                                     {"socks", 252},
                                     {"bg", 6}}));
    EXPECT_EQ(StoredContents().unlockedPackages, std::vector<int32_t>{2});  // not saved
}

TEST_F(SaveDataAccount, PurchasesWithoutAUsablePackageUnlockNoItems) {
    LoadTables();
    save->LoadAccount();
    save->PurchasedItem("t.coins", false);  // package -1
    save->PurchasedItem("t.ghost", false);  // package 9 is not in the table
    // This last purchase saves, and its save also carries the two unsaved ones above. A code the
    // shop does not know is still listed as purchased.
    save->PurchasedItem("not.in.shop", true);
    EXPECT_EQ(save->PurchasedItems(), (std::vector<std::string>{"t.coins", "t.ghost", "not.in.shop"}));
    EXPECT_TRUE(EnabledItems().empty());
    // Only 9 is recorded: -1 stands for no package, and the unknown code leads to no offer and so
    // to no package.
    EXPECT_EQ(StoredContents().unlockedPackages, std::vector<int32_t>{9});
}

TEST_F(SaveDataAccount, ClearThenFixPutsCompletedStampOffersBack) {
    LoadTables();
    save->LoadAccount();
    save->SetItemStamps({4, 3, 5}, {2, 3, 1});  // 4 incomplete, 3 and 5 complete
    save->UnlockCustomColor(2);

    save->FixStampItems();
    EXPECT_EQ(save->PurchasedItems(), (std::vector<std::string>{"t.picnic", "t.ghost"}));
    // Kept for two later checks: that clearing the purchases leaves the items unlocked, and that
    // fixing a second time adds no duplicates.
    const auto itemsAfterFix = EnabledItems();

    // Clears the purchase codes and the package record, but not stamps, items or colours. The
    // stamps must stay, since FixStampItems() works out the completed offers from them.
    save->ClearPurchasedItems();
    EXPECT_TRUE(save->PurchasedItems().empty());
    EXPECT_FALSE(save->IsPurchasedItem("t.picnic"));
    EXPECT_EQ(save->GetItemStampCount(3), 3);
    EXPECT_EQ(EnabledItems(), itemsAfterFix);
    EXPECT_EQ(save->UnlockCustomColorIndices(), std::vector<int32_t>{2});
    // Stores the emptied package list first, so the {2, 9} found further down can only have been
    // written by the second FixStampItems().
    ASSERT_TRUE(save->SaveAccount());
    EXPECT_TRUE(StoredContents().unlockedPackages.empty());

    save->FixStampItems();
    EXPECT_EQ(save->PurchasedItems(), (std::vector<std::string>{"t.picnic", "t.ghost"}));
    // FixStampItems saves what it restored; offer 5 names a package the
    // table lacks, which is recorded all the same.
    EXPECT_EQ(StoredContents().unlockedPackages, (std::vector<int32_t>{2, 9}));
    EXPECT_EQ(EnabledItems(), itemsAfterFix);
}

TEST_F(SaveDataAccount, InstancesFollowTheSaveDataAliveNow) {
    EXPECT_EQ(SaveData::Instance(), save);
    auto* first = AccountSave::Instance();
    ASSERT_NE(first, nullptr);
    save->LoadAccount();
    save->SetCoin(77);

    StartRun();
    EXPECT_EQ(SaveData::Instance(), save);
    ASSERT_NE(AccountSave::Instance(), nullptr);
    // Nothing has been loaded in this run yet, so the coin is the default even though 77 lies in
    // the store; LoadAccount() then fetches it.
    EXPECT_EQ(AccountSave::Instance()->coin, AccountSave::kDefaultCoin);  // nothing left from the first run
    save->LoadAccount();
    EXPECT_EQ(AccountSave::Instance()->coin, 77);

    // Destroys the SaveData as well, so save dangles from here and only the static Instance()
    // calls are used. The fixture's own reset later finds an empty pointer and does nothing.
    host.reset();
    EXPECT_EQ(SaveData::Instance(), nullptr);
    EXPECT_EQ(AccountSave::Instance(), nullptr);
}

TEST_F(SaveDataAccount, UserInfoReadsItsTextFromTheLayoutAndCopiesFollowTheCopy) {
    content.Write("Scenes/Hud.json", R"({"objects": [{"name": "Hud",
        "components": [{"type": "UserInfo", "coinText": "Hud/Coin"}],
        "children": [{"name": "Coin", "components": [{"type": "Text", "text": "-"}]}]}]})");
    // The layout refers to the component by this name, so it is registered before the scene is
    // loaded.
    host->Registry().Register<vestiqora::UserInfo>("UserInfo");
    ASSERT_TRUE(host->Scenes().LoadScene("Hud", engine::LoadSceneMode::Additive));
    auto* hud = host->Scenes().GetSceneByName("Hud")->FindRoot("Hud");
    auto* info = hud->GetComponent<vestiqora::UserInfo>();
    ASSERT_NE(info, nullptr);
    ASSERT_EQ(info->coinText.Get(), hud->Find("Coin")->GetComponent<engine::Text>());

    save->LoadAccount();
    save->onCoinChanged = [info] { info->UpdateUserInfo(); };
    save->SetCoin(1234);
    EXPECT_EQ(info->coinText->GetText(), "1234");

    auto* copy = host->Instantiate(*hud);
    auto* copied = copy->GetComponent<vestiqora::UserInfo>();
    // The copy's coinText must point to the Text under the copy. If it still pointed to the
    // original's, updating the copy would change the wrong label.
    EXPECT_EQ(copied->coinText.Get(), copy->Find("Coin")->GetComponent<engine::Text>());
}

// ---- damaged and unwritable storage ----------------------------------------

TEST_F(SaveDataAccount, DamagedAccountFileIsKeptAsideAndCoinsSurvive) {
    // Covers two kinds of damage, a failed checksum and a good checksum over bytes that do not
    // decode, which must end the same way. Both stores are refilled in each pass so that nothing
    // saved in the first reaches the second.
    for (bool checksum : {true, false}) {
        serializer.disk.files.clear();
        preferences.db.values.clear();
        preferences.db.values["Coin"] = std::int64_t{250};
        preferences.db.values["UserID"] = std::string("u-9");
        if (checksum)
            serializer.Damage("vestiqora.acc", "old account");
        else
            serializer.Put("vestiqora.acc", Bytes("garbage that passed its checksum"));
        // A copy, taken before loading, because the load puts a new file under the same name.
        const auto original = *serializer.Content("vestiqora.acc");
        engine::LogCapture log;

        StartRun().LoadAccount();

        // The name depends on disk.now and on the attempt number. Clearing the files in each pass
        // keeps the name of attempt 1 free.
        const auto aside = serializer.AsideOf("vestiqora.acc");
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                                 "SaveData - damaged file kept aside as " + aside + " : vestiqora.acc ("))
            << checksum;
        ASSERT_TRUE(serializer.Content(aside));
        EXPECT_EQ(*serializer.Content(aside), original);
        ASSERT_TRUE(serializer.Content("vestiqora.acc"));
        // A default account takes the place of the damaged file, so the first-login flag starts
        // over, while coins and user id come from the preferences and survive.
        EXPECT_EQ(AccountInfo::Decode(*serializer.Content("vestiqora.acc")), AccountInfo{});
        EXPECT_TRUE(save->IsFirstLogin());
        EXPECT_EQ(save->Coin(), 250);
        EXPECT_EQ(save->UserID(), "u-9");
    }
}

TEST_F(SaveDataAccount, UndecodableUnlockedContentsAreKeptUnderANewKey) {
    const auto first = Bytes("not a record");
    // Differs from the first value so that the two kept copies can be told apart. The space after
    // \x01 ends the escape; a letter a directly behind it would be read as another hex digit.
    const auto second = Bytes("\x01 also not one");
    preferences.db.values["UnlockedContents"] = first;
    preferences.db.values["Coin"] = std::int64_t{90};
    engine::LogCapture log;

    save->LoadAccount();

    EXPECT_TRUE(
        log.Contains(engine::LogLevel::Error,
                     "AccountSave - damaged UnlockedContents kept aside as UnlockedContents.damaged"));
    EXPECT_EQ(preferences.GetBytes("UnlockedContents.damaged"), first);
    EXPECT_TRUE(Stamps().first.empty());
    EXPECT_TRUE(EnabledItems().empty());
    EXPECT_EQ(save->Coin(), 90);

    // After a save the value is good again; a later damage does not replace
    // the bytes kept the first time.
    ASSERT_TRUE(save->SaveAccount());
    // The save replaces the unreadable value with the empty contents that loading fell back to, so
    // the damage planted next is a new case.
    EXPECT_EQ(StoredContents(), AccountSaveUnlockedContents{});
    preferences.db.values["UnlockedContents"] = second;
    StartRun().LoadAccount();
    EXPECT_EQ(preferences.GetBytes("UnlockedContents.damaged"), first);
    EXPECT_EQ(preferences.GetBytes("UnlockedContents.damaged.2"), second);
}

TEST_F(SaveDataAccount, UnlockedContentsThatCannotBeKeptAsideAreLogged) {
    preferences.db.values["UnlockedContents"] = Bytes("not a record");
    // Keeping bytes aside is itself a write to the preference store, so refusing writes makes that
    // step fail. Loading still finishes, with empty contents.
    preferences.db.failWrites = true;
    engine::LogCapture log;
    save->LoadAccount();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                             "AccountSave - damaged UnlockedContents could not be kept aside"));
    EXPECT_TRUE(Stamps().first.empty());
}

TEST_F(SaveDataAccount, FailedAccountFileStoreLogsKeepsTheOldFileAndStillWritesPreferences) {
    save->LoadAccount();
    save->SetIsBGMPlay(false);
    ASSERT_TRUE(save->SaveAccount());
    const auto previous = *serializer.Content("vestiqora.acc");

    // The flag now differs from the stored one, so a store that went through would change the
    // file; otherwise the comparison with previous would prove nothing.
    save->SetIsBGMPlay(true);
    serializer.disk.failStores = true;
    engine::LogCapture log;
    save->SetCoin(61);

    EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                             "SaveData - store failed, the old file is kept : vestiqora.acc"));
    EXPECT_EQ(*serializer.Content("vestiqora.acc"), previous);
    EXPECT_EQ(preferences.GetInt("Coin", -1), 61);
    // The result is false as soon as the account file cannot be stored, even though the
    // preferences are still written.
    EXPECT_FALSE(save->SaveAccount());
}

TEST_F(SaveDataAccount, FailedPreferenceWriteLogsAndKeepsTheOldValues) {
    save->LoadAccount();
    save->SetCoin(70);
    preferences.db.failWrites = true;
    engine::LogCapture log;
    // Changes the unlocked contents too, so the refused save has both a coin and a stamp to lose.
    save->IncreaseItemStampCount(3);
    save->SetCoin(71);

    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "AccountSave - SaveAccount failed"));
    EXPECT_EQ(preferences.GetInt("Coin", -1), 70);
    preferences.db.failWrites = false;
    // The store still holds the contents saved along with coin 70, from before the stamp was
    // added.
    EXPECT_TRUE(StoredContents().itemStampCount.empty());
}

TEST_F(SaveDataAccount, MissingAccountFileThatCannotBeStoredStillGivesDefaults) {
    // There is no account file yet, so it is the storing of the default one that fails. The log
    // text is the same as for a failed overwrite.
    serializer.disk.failStores = true;
    engine::LogCapture log;
    save->LoadAccount();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                             "SaveData - store failed, the old file is kept : vestiqora.acc"));
    EXPECT_EQ(save->Coin(), 60);
    EXPECT_TRUE(save->IsFirstLogin());
}

}  // namespace
