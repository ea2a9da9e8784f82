// The reward shop on the shipped first scene and tables, with one AdMob
// reward source over a fake SDK: the offer list, coins and stamps granted
// and saved with their popups, and a reward paid once per watched video
// whatever the SDK reports, from whichever thread and however late.
#include <gtest/gtest.h>

#include <thread>

#include "app/ads/AdManager.h"
#include "app/core/AppComponents.h"
#include "app/core/GameContext.h"
#include "app/core/NotifyPopupPanel.h"
#include "app/core/ShopItemPanel.h"
#include "app/persistence/SaveData.h"
#include "app/screens/ShopPopup.h"
#include "app/styledb/ShopItemDB.h"
#include "app/styledb/StyleDB.h"
#include "engine/audio/AudioSource.h"
#include "engine/host/Host.h"
#include "engine/runtime/Clock.h"
#include "engine/runtime/Logger.h"
#include "engine/runtime/ResourceStore.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "support/FakeAdSdk.h"
#include "support/FakeServices.h"
#include "support/TempDir.h"

namespace {

using platform::AdEventType;
using platform::AdFormat;
using vestiqora::GameContext;
using vestiqora::UIState;

// The id "r1" ties this setting to the tests: the ready list and the events they report use the
// same id, so change them together.
constexpr const char* kOneAdMobSource = R"({"adNetworkSettings": [{"networkName": "admob", "appID": "app",
  "adSources": [{"type": "reward", "appid": "r1", "position": "shop"}]}]})";

// Offer numbers as the itemDB index holds them, which is what Panel() searches by. They are not
// places in the list: with offer 2 left out, offer 3 is the third one listed.
constexpr int32_t kCoin10 = 0;   // 10 coins
constexpr int32_t kPicnic = 3;   // 3 stamps
constexpr int32_t kWelcome = 2;  // never listed

class ShopPopupTest : public ::testing::Test {
protected:
    ShopPopupTest() {
        for (const char* folder : {"DB", "font", "UI", "Banner", "Sound", "Scenes"})
            content.Link(folder, std::string(VQ_CONTENT_DIR "/") + folder);
        content.Write("adsetting.json", kOneAdMobSource);
        fakes.services.ads = &sdks;
        // The tables are static and outlive a fixture, so whatever an earlier test loaded is
        // dropped here.
        vestiqora::StyleDB::UnloadDB();
    }
    ~ShopPopupTest() override {
        // The app goes first, while the tables its panels refer to are still loaded.
        host.reset();
        vestiqora::StyleDB::UnloadDB();
    }

    // Starts the app and opens the shop with a video ready.
    void OpenShop() {
        // A new store each start: it keeps what it read.
        host.reset();
        // The old store can be replaced at this point because the host that was built on it is
        // gone.
        store = std::make_unique<engine::ResourceStore>(content.Path());
        host = std::make_unique<engine::Host>(*store, clock);
        host->SetLockstep(true);
        // Comes before LoadScene(): the scene names its components by type, so the registry has to
        // know them by then.
        vestiqora::RegisterAppComponents(host->Registry(), fakes.services);
        ASSERT_TRUE(host->Scenes().LoadScene("MainScene"));
        host->RunFrames(2);
        context = host->Find("GameContext")->GetComponent<GameContext>();
        ASSERT_NE(context, nullptr);
        // The reward shop's button is on the dressing screen's canvas.
        context->titleCanvas->SetActive(false);
        context->inGameCanvas->SetActive(true);
        context->SetState(UIState::ShopPopup);
        host->RunFrame();
        ASSERT_EQ(Screen(), "ShopPopup");
        // Puts a video on hand for the one source. It is set after the shop has opened, so a test
        // that wants none clears it after OpenShop().
        admob().ready = {{AdFormat::Rewarded, "r1"}};
    }
    testsupport::FakeAdSdk& admob() { return sdks["admob"]; }
    std::string Screen() const { return context->GetStateManager()->GetCurrentState()->stateName; }
    // Null means the offer has no panel, which is what the listing test expects of offer 2. Empty
    // entries of shopItems are skipped. Click() and Marked() use the result at once, so give them
    // a listed offer.
    vestiqora::ShopItemPanel* Panel(int32_t index) {
        auto* shop = dynamic_cast<GameContext::ShopPopup*>(
            context->GetStateManager()->GetState(static_cast<int32_t>(UIState::ShopPopup)));
        for (auto& panel : shop->shopItems)
            if (panel && panel->itemDB->index == index) return panel.Get();
        return nullptr;
    }
    void Click(int32_t index) { Panel(index)->buyButton->GetComponent<engine::Button>()->Click(); }
    // The SDK reports from its own thread; the next frame hands it to the app.
    void FromSdkThread(std::function<void()> report) {
        // Joined before the frame runs, so the whole report has been made by then and one frame is
        // enough to handle it.
        std::thread sdkThread(std::move(report));
        sdkThread.join();
        host->RunFrame();
    }
    // A full viewing: the reward first, then the close. The message popup covers the shop
    // afterwards, so call CloseMessage() before watching another.
    void Watch(int32_t index) {
        Click(index);
        FromSdkThread([&] {
            admob().Emit(AdEventType::Rewarded, AdFormat::Rewarded, "r1", "coin");
            admob().Emit(AdEventType::Closed, AdFormat::Rewarded, "r1");
        });
    }
    std::string PopupText() const {
        auto* panel = context->notifyPopup->GetComponent<vestiqora::NotifyPopupPanel>();
        return panel->TextMessage->GetComponent<engine::Text>()->GetText();
    }
    void CloseMessage() {
        context->CloseMessagePopup();
        host->RunFrame();
    }
    std::string Text(int32_t index) const { return vestiqora::StyleDB::GetStringByIndex(index); }
    int32_t Coin() const { return context->save->Coin(); }
    // Reads the preference store, to tell a saved amount from one held in memory. The key must
    // exist and hold a 64-bit integer, as std::get throws on any other type.
    std::int64_t StoredCoin() { return std::get<std::int64_t>(*fakes.preferences.Get("Coin")); }
    // Counts the coupon images whose first child is active; each flag adds 0 or 1.
    int Marked(int32_t index) {
        int marked = 0;
        for (auto& coupon : Panel(index)->couponImages) marked += coupon->Child(0)->ActiveSelf();
        return marked;
    }

    testsupport::TempDir content;
    testsupport::FakeServices fakes;
    testsupport::FakeAdSdks sdks;
    std::unique_ptr<engine::ResourceStore> store;
    engine::SimulatedClock clock;
    // Declared after the store and the clock it refers to, so it is destroyed before them.
    std::unique_ptr<engine::Host> host;
    GameContext* context = nullptr;
};

TEST_F(ShopPopupTest, ListsTheAdOffersByOrderWithoutOfferTwo) {
    engine::LogCapture log;
    OpenShop();
    std::vector<int32_t> listed;
    for (const auto* offer : GameContext::ShopPopup::RewardOffers()) listed.push_back(offer->index);
    EXPECT_EQ(listed, (std::vector<int32_t>{0, 1, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(Panel(kWelcome), nullptr);
    auto* coins = Panel(kCoin10);
    ASSERT_NE(coins, nullptr);
    EXPECT_TRUE(coins->itemImage->GetComponent<engine::Image>()->GetTexture()) << "the banner texture";
    EXPECT_EQ(coins->buyButton->GetComponent<engine::Image>()->SpriteName(), "Img_UI_ADwatch01");
    EXPECT_FALSE(coins->stamp->ActiveSelf());
    EXPECT_TRUE(Panel(kPicnic)->stamp->ActiveSelf());
    // The message is built only when the check fails, so front() is not called on an empty list.
    EXPECT_TRUE(log.Texts(engine::LogLevel::Error).empty()) << log.Texts(engine::LogLevel::Error).front();
}

TEST_F(ShopPopupTest, ACompletedCoinVideoPaysOnceAndSaysSo) {
    OpenShop();
    Watch(kCoin10);
    // A new save starts with 60 coins and the offer adds 10.
    EXPECT_EQ(Coin(), 70);
    EXPECT_EQ(StoredCoin(), 70);
    EXPECT_EQ(Screen(), "NotifyPopup");
    EXPECT_EQ(PopupText(), "You received 10 coins!");
    EXPECT_EQ(context->CurrentItemDB, nullptr);
    CloseMessage();
    Watch(kCoin10);  // coin offers can be watched again at once
    EXPECT_EQ(Coin(), 80);
}

TEST_F(ShopPopupTest, StampsFillTheOfferThenItsSetIsUnlockedAndTheButtonGoes) {
    OpenShop();
    // The third audio source on the GameContext object. The loop expects it to play on the third
    // video and to be silent on the first two.
    auto& getItem = *context->GetGameObject().GetComponents<engine::AudioSource>()[2];
    for (int video = 1; video <= 3; ++video) {
        Watch(kPicnic);
        EXPECT_EQ(context->save->GetItemStampCount(kPicnic), video);
        EXPECT_EQ(Marked(kPicnic), video);
        // Text 19 follows the first and second stamp, text 18 the third, which completes the
        // offer.
        EXPECT_EQ(PopupText(), Text(video < 3 ? 19 : 18)) << video;
        EXPECT_EQ(getItem.IsPlaying(), video == 3) << video;
        CloseMessage();
    }
    const auto* picnic = Panel(kPicnic)->itemDB;
    EXPECT_TRUE(context->save->IsPurchasedItem(picnic->purchase_code));
    EXPECT_FALSE(Panel(kPicnic)->buyButton->ActiveSelf());
    EXPECT_EQ(Coin(), 60) << "stamps pay no coins";
    // After a restart the offer is still complete.
    host.reset();
    // With the app and the tables gone, the stamps shown after the next start can come only from
    // what was saved.
    vestiqora::StyleDB::UnloadDB();
    OpenShop();
    EXPECT_EQ(Marked(kPicnic), 3);
    EXPECT_FALSE(Panel(kPicnic)->buyButton->ActiveSelf());
}

// Whatever a network reports after the first result of a show, and
// whichever thread it reports from, the show has been paid or not once.
struct ReportCase {
    const char* name;
    std::vector<std::pair<int, AdEventType>> events;  // (show, event); show 0: a load's
    int32_t coins;
};

TEST_F(ShopPopupTest, OnlyTheFirstResultOfTheRunningShowCounts) {
    // The first event of the running show decides. A close or a LeftApplication first leaves 60
    // coins, and the reward after it pays nothing. Shows 0 and 7 are not the running one and are
    // passed over, so in the third case the reward of show 1 still pays and gives 70.
    const ReportCase cases[]{
        {"rewarded twice",
         {{1, AdEventType::Rewarded}, {1, AdEventType::Rewarded}, {1, AdEventType::Closed}},
         70},
        {"closed, then a late reward", {{1, AdEventType::Closed}, {1, AdEventType::Rewarded}}, 60},
        {"a load's failure first", {{0, AdEventType::FailedToLoad}, {1, AdEventType::Rewarded}}, 70},
        {"an earlier show's reward", {{7, AdEventType::Rewarded}, {1, AdEventType::Closed}}, 60},
        {"left the app, then rewarded", {{1, AdEventType::LeftApplication}, {1, AdEventType::Rewarded}}, 60},
    };
    for (const auto& c : cases) {
        OpenShop();
        // Starts show 1, the number the cases above count on.
        Click(kCoin10);
        FromSdkThread([&] {
            for (const auto& [show, type] : c.events) admob().EmitOf(show, type, AdFormat::Rewarded, "r1");
        });
        EXPECT_EQ(Coin(), c.coins) << c.name;
        EXPECT_EQ(context->CurrentItemDB, nullptr) << c.name;
        host.reset();
        vestiqora::StyleDB::UnloadDB();
        // Without clearing both stores the coins of one case would carry into the next, and each
        // case expects to start from 60.
        fakes.preferences.values.clear();
        fakes.saveGames.files.clear();
        // Numbering starts over, so the click of the next case is show 1 again.
        sdks["admob"].lastShow = 0;
    }
}

// Results racing in from several SDK threads at once, some for the running
// show, some for an older one: one payment. ThreadSanitizer watches this one.
TEST_F(ShopPopupTest, ResultsFromManyThreadsPayOnce) {
    OpenShop();
    Click(kCoin10);
    std::vector<std::thread> threads;
    for (int i = 0; i < 8; ++i)
        threads.emplace_back([&, i] {
            // Threads 1, 3, 5 and 7 report a reward for the running show 1. Threads 0, 2, 4 and 6
            // report a reward and a close for show 9, which is not running.
            const std::uint64_t show = i % 2 ? 1 : 9;
            admob().EmitOf(show, AdEventType::Rewarded, AdFormat::Rewarded, "r1");
            if (show == 9) admob().EmitOf(show, AdEventType::Closed, AdFormat::Rewarded, "r1");
        });
    for (auto& thread : threads) thread.join();
    // Sent after the joins and before the frame, so the frame finds the eight threads' reports and
    // this close together and must still pay just once.
    admob().EmitOf(1, AdEventType::Closed, AdFormat::Rewarded, "r1");
    host->RunFrame();
    EXPECT_EQ(Coin(), 70);
    // A second video starts a new show; the old one's late calls pay nothing.
    CloseMessage();
    Click(kCoin10);
    FromSdkThread([&] { admob().EmitOf(1, AdEventType::Rewarded, AdFormat::Rewarded, "r1"); });
    EXPECT_EQ(Coin(), 70);
    // Would be null if the late reward of show 1 had been taken as the end of show 2.
    ASSERT_NE(context->CurrentItemDB, nullptr) << "the second show still runs";
    FromSdkThread([&] { admob().EmitOf(2, AdEventType::Rewarded, AdFormat::Rewarded, "r1"); });
    EXPECT_EQ(Coin(), 80);
}

TEST_F(ShopPopupTest, ClicksWhileAVideoRunsStartNothing) {
    OpenShop();
    Click(kCoin10);
    Click(kCoin10);
    Click(kPicnic);
    EXPECT_EQ(admob().shows.size(), 1u);
    // The current offer is still the first one clicked, so the click on the other offer has not
    // replaced it while the video runs.
    EXPECT_EQ(context->CurrentItemDB->index, kCoin10);
}

TEST_F(ShopPopupTest, AShowThatNeverReportsFreesTheShopWithTextSix) {
    OpenShop();
    Click(kCoin10);
    // The two steps bracket the limit: one unit before it the show still counts as running, and
    // the 2 added next take the clock one unit past it, where the shop gives up.
    clock.Advance(GameContext::kRewardShowTimeout - 1);
    host->RunFrame();
    EXPECT_NE(context->CurrentItemDB, nullptr);
    clock.Advance(2);
    host->RunFrame();
    EXPECT_EQ(context->CurrentItemDB, nullptr);
    EXPECT_EQ(Screen(), "NotifyPopup");
    EXPECT_EQ(PopupText(), Text(6));
    // What the show says afterwards pays nothing.
    FromSdkThread([&] { admob().Emit(AdEventType::Rewarded, AdFormat::Rewarded, "r1"); });
    EXPECT_EQ(Coin(), 60);
}

struct NoVideoCase {
    const char* name;
    const char* adsetting;  // nullptr: none shipped
    bool online, ready;
    std::size_t errors;  // a missing or damaged setting is told once
};

TEST_F(ShopPopupTest, NoVideoOrNoConnectionShowsTextSixAndChangesNothing) {
    const NoVideoCase cases[]{
        {"offline", kOneAdMobSource, false, true, 0},
        {"nothing loaded", kOneAdMobSource, true, false, 0},
        {"no ad settings", nullptr, true, true, 1},
        {"damaged ad settings", R"({"adNetworkSettings": [)", true, true, 1},
    };
    for (const auto& c : cases) {
        // The setting has to be in place before OpenShop() starts the app. Each case writes or
        // removes the file, so nothing of the case before is left.
        if (c.adsetting)
            content.Write("adsetting.json", c.adsetting);
        else
            std::filesystem::remove(content.Path() / "adsetting.json");
        fakes.reachability.reachability = c.online ? platform::Reachability::ReachableViaLocalAreaNetwork
                                                   : platform::Reachability::NotReachable;
        // Opened before the start, so an error about the ad settings is counted whether it is
        // logged at start-up or at the click.
        engine::LogCapture log;
        OpenShop();
        // OpenShop() puts a video on hand in each case, so it is taken away again here.
        if (!c.ready) admob().ready.clear();
        Click(kCoin10);
        EXPECT_EQ(Screen(), "NotifyPopup") << c.name;
        EXPECT_EQ(PopupText(), Text(6)) << c.name;
        EXPECT_EQ(context->CurrentItemDB, nullptr) << c.name;
        // In the offline case a video is ready, yet no show may start.
        EXPECT_TRUE(admob().shows.empty()) << c.name;
        EXPECT_EQ(log.Texts(engine::LogLevel::Error).size(), c.errors) << c.name;
        EXPECT_EQ(Coin(), 60) << c.name;
        host.reset();
        vestiqora::StyleDB::UnloadDB();
    }
}

TEST_F(ShopPopupTest, StampCountsBeyondThePanelsImagesMarkThemAll) {
    OpenShop();
    // Nine stamps on an offer that needs three, and more than the five images its panel has.
    for (int i = 0; i < 9; ++i) context->save->IncreaseItemStampCount(kPicnic);
    // The count was raised in the save data directly, so the panel has to be told to read it
    // again.
    Panel(kPicnic)->StateUpdate();
    EXPECT_EQ(Marked(kPicnic), 5);
    EXPECT_FALSE(Panel(kPicnic)->buyButton->ActiveSelf());
}

}  // namespace
