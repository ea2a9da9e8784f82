// The ad manager over fake SDKs: settings, registration, the rotation and
// its walk, the interstitial gate, consent, and each adapter's events.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <thread>

#include "app/ads/AdManager.h"
#include "app/ads/AdSetting.h"
#include "engine/host/Host.h"
#include "engine/runtime/Clock.h"
#include "engine/runtime/Logger.h"
#include "engine/runtime/ResourceStore.h"
#include "engine/scene/GameObject.h"
#include "support/FakeAdSdk.h"
#include "support/TempDir.h"

namespace {

using platform::AdEventType;
using platform::AdFormat;
using testsupport::FakeAdSdk;
using vestiqora::AdManager;
using vestiqora::AdNetworkSetting;
using vestiqora::AdSetting;
using vestiqora::AdSource;

AdNetworkSetting Network(std::string name, std::vector<AdSource> sources, std::string appID = "app") {
    return {std::move(name), std::move(appID), std::move(sources)};
}

// The type is matched by its exact spelling: a source of type "Reward" with a capital gets no
// entry in the manager's rewards.
AdSource Reward(std::string id) { return {"reward", std::move(id), "shop"}; }
AdSource Interstitial(std::string id) { return {"interstitial", std::move(id), "full"}; }

class AdManagerTest : public ::testing::Test {
protected:
    // Members are built in the order they are declared, whatever this list says, so content exists
    // before store and store before host.
    AdManagerTest() : store(content.Path()), host(store, clock) {
        manager = &host.CreateObject("GameContext").AddComponent<AdManager>(&sdks);
    }

    void Init(std::vector<AdNetworkSetting> networks, int32_t interstitialDelay = 0) {
        AdSetting setting;
        setting.interstitialDelay = interstitialDelay;
        setting.adNetworkSettings = std::move(networks);
        manager->InitAdManager(setting);
    }
    // Runs what the SDK threads handed to the main thread.
    void Deliver() { host.MainThread().Drain(); }

    // Declared first and so destroyed last: the manager lives in the host and was given a pointer
    // to these fakes, which must stay valid until the host is gone.
    testsupport::FakeAdSdks sdks;
    FakeAdSdk& admob = sdks["admob"];
    FakeAdSdk& plumo = sdks["plumoads"];
    FakeAdSdk& applovin = sdks["applovin"];
    testsupport::TempDir content;
    engine::ResourceStore store;
    engine::SimulatedClock clock;
    engine::Host host;
    AdManager* manager = nullptr;
};

// The order matters because the rotation goes through rewards by index. An interstitial may be
// shown straight after set-up, without waiting a first delay.
TEST_F(AdManagerTest, SourcesRegisterInSettingsOrder) {
    Init({Network("plumoads", {Reward("p1")}), Network("admob", {Reward("a1")})});
    ASSERT_EQ(manager->rewards.size(), 2u);
    EXPECT_EQ(manager->rewards[0]->appID, "p1");
    EXPECT_EQ(manager->rewards[1]->appID, "a1");
    EXPECT_TRUE(manager->timeToShowInterstitial);
}

TEST_F(AdManagerTest, UnknownNetworksAreLoggedAndSkipped) {
    engine::LogCapture log;
    Init({Network("AdMob", {Reward("x")}), Network("", {}), Network("plumoads", {Reward("p1")})});
    EXPECT_EQ(log.Texts(engine::LogLevel::Error),
              (std::vector<std::string>{"unknown ad network : AdMob", "unknown ad network : "}));
    ASSERT_EQ(manager->adNetworks.size(), 1u);
    EXPECT_EQ(manager->rewards.size(), 1u);
}

TEST_F(AdManagerTest, SourceTypesANetworkDoesNotListCreateNothing) {
    // Of the four sources given, only AdMob's banner is created: the other two networks list no
    // banner, and "Reward" fails on its capital letter.
    Init({Network("fbaudiencenetwork", {{"banner", "b", ""}, {"Reward", "r", ""}}),
          Network("plumoads", {{"banner", "b", ""}}), Network("admob", {{"banner", "ab", ""}})});
    EXPECT_EQ(manager->banners.size(), 1u);  // AdMob's only
    EXPECT_TRUE(manager->rewards.empty());
}

TEST_F(AdManagerTest, TwoLoadedSourcesShowTheSecondAndKeepTheRotation) {
    Init({Network("admob", {Reward("a1"), Reward("a2")})});
    admob.ready = {{AdFormat::Rewarded, "a1"}, {AdFormat::Rewarded, "a2"}};
    manager->ShowRewardVideo([](bool) {});
    // The index is back at 0 after a2 was shown, so the next call starts from the same place and
    // shows a2 again; a1 gets no turn while both are loaded.
    EXPECT_EQ(manager->rewardIndex, 0);
    manager->ShowRewardVideo([](bool) {});
    EXPECT_EQ(admob.shows, (decltype(admob.shows){{AdFormat::Rewarded, "a2"}, {AdFormat::Rewarded, "a2"}}));
}

TEST_F(AdManagerTest, NothingLoadedAsksEverySourceOnceAndMovesOnByOne) {
    Init({Network("admob", {Reward("a1"), Reward("a2"), Reward("a3")})});
    admob.loads.clear();
    EXPECT_FALSE(manager->IsRewardVideoLoaded());
    for (const char* id : {"a1", "a2", "a3"}) EXPECT_EQ(admob.LoadsOf(id), 1) << id;
    // One query asks all three but moves the index by just one, from 0 to 1, so the next query
    // starts at a2.
    EXPECT_EQ(manager->rewardIndex, 1);
}

TEST_F(AdManagerTest, TheWalkRequestsUnloadedSourcesUpToTheFirstLoaded) {
    Init({Network("admob", {Reward("a1"), Reward("a2"), Reward("a3")})});
    admob.loads.clear();
    admob.ready = {{AdFormat::Rewarded, "a2"}};
    manager->rewardIndex = 2;  // a3 first: not loaded, so the walk from a1
    EXPECT_TRUE(manager->IsRewardVideoLoaded());
    EXPECT_EQ(admob.LoadsOf("a1"), 2);  // passed by both selections
    // The starting source a3 is not loaded either, yet it gets no request: the walk stops at a2
    // before coming round to it.
    EXPECT_EQ(admob.LoadsOf("a3"), 0);
    EXPECT_EQ(manager->rewardIndex, 1);  // 2 -> 0 (wrap) -> 1
}

TEST_F(AdManagerTest, NoRewardSourcesMeansNoVideo) {
    Init({});
    bool called = false;
    EXPECT_FALSE(manager->IsRewardVideoLoaded());
    manager->ShowRewardVideo([&](bool) { called = true; });
    // With no source the callback is dropped without a call, so a caller cannot count on getting
    // an answer.
    EXPECT_FALSE(called);
    EXPECT_FALSE(AdManager::RewardVideoResult());
}

TEST_F(AdManagerTest, InterstitialsWaitTheDelayInGameTime) {
    Init({Network("admob", {Interstitial("i1")})}, 2);
    admob.ready = {{AdFormat::Interstitial, "i1"}};
    manager->ShowInterstitial();
    manager->ShowInterstitial();
    EXPECT_EQ(admob.shows.size(), 1u);
    // 19 frames of 0.1 s make 1.9 s, just short of the delay of 2 s; the further 0.2 s makes 2.1
    // s. Neither check sits on 2.0 exactly, where the rounding of the summed steps would decide.
    for (int frame = 0; frame < 19; ++frame) {
        clock.Advance(0.1);
        host.RunFrame();
    }
    manager->ShowInterstitial();
    EXPECT_EQ(admob.shows.size(), 1u) << "within the delay";
    clock.Advance(0.2);
    host.RunFrame();
    manager->ShowInterstitial();
    EXPECT_EQ(admob.shows.size(), 2u);
}

// An empty before or after means that SetGDPRConsent is not called at that point, which differs
// from calling it with false. npa runs opposite to the other two: consent gives "0" there and
// "true" for the other networks.
struct ConsentCase {
    std::optional<bool> before, after;
    std::string npa, applovinConsent, plumoConsent;
};

TEST_F(AdManagerTest, ConsentReachesEveryNetworkBeforeItStarts) {
    const ConsentCase cases[]{
        {std::nullopt, std::nullopt, "1", "false", "false"},
        {true, std::nullopt, "0", "true", "true"},
        {false, true, "0", "true", "true"},
        {true, false, "1", "false", "false"},
    };
    for (const auto& c : cases) {
        testsupport::FakeAdSdks fresh;
        auto& object = host.CreateObject("Ads");
        auto& ads = object.AddComponent<AdManager>(&fresh);
        // Tests whether a value is present, not whether it is true: the third case does call
        // SetGDPRConsent(false) here.
        if (c.before) ads.SetGDPRConsent(*c.before);
        AdSetting setting;
        setting.adNetworkSettings = {Network("admob", {Reward("a1")}), Network("applovin", {Reward("z")}),
                                     Network("plumoads", {Reward("p")})};
        ads.InitAdManager(setting);
        if (c.after) ads.SetGDPRConsent(*c.after);
        ads.RequestRewardBasedVideo();  // the AdMob source loads again with the consent of now
        // AdMob gets consent as an extra of the load, so a change shows only in the next one; the
        // last case ends on "1" although consent was true at the start. The other two networks
        // hold it as a stored value.
        EXPECT_EQ(fresh["admob"].loads.back().extras.at("npa"), c.npa);
        EXPECT_EQ(fresh["applovin"].values["hasUserConsent"], c.applovinConsent);
        // The same in all four cases: the age flag does not follow consent.
        EXPECT_EQ(fresh["applovin"].values["isAgeRestrictedUser"], "true");
        EXPECT_EQ(fresh["plumoads"].values["gdpr.consent"], c.plumoConsent);
        // Destroy takes effect in the next frame; running it here removes the manager while fresh,
        // which it was given a pointer to, still exists.
        host.Destroy(&object);
        host.RunFrame();
    }
}

// results lists what the callback is given, in order; an empty list means it is not called at all.
struct EventCase {
    std::string network;
    std::vector<AdEventType> events;
    std::vector<bool> results;
};

// Results of the rewarded-video source for the events its SDK reports.
TEST_F(AdManagerTest, EachNetworksEventsGiveItsResults) {
    // A result is not a final answer: one completed AdMob show gives true for the reward and then
    // false for the close, while the close after fbaudiencenetwork's validated reward adds
    // nothing. An impression and a click give no result.
    const EventCase cases[]{
        {"admob",
         {AdEventType::Opened, AdEventType::Started, AdEventType::Rewarded, AdEventType::Closed},
         {true, false}},
        {"admob", {AdEventType::FailedToLoad}, {false}},
        {"admob", {AdEventType::LeftApplication}, {false}},
        {"fbaudiencenetwork", {AdEventType::Impression, AdEventType::Clicked}, {}},
        {"fbaudiencenetwork",
         {AdEventType::Impression, AdEventType::RewardValidated, AdEventType::Closed},
         {true}},
        {"fbaudiencenetwork", {AdEventType::RewardNotValidated}, {false}},
        {"fbaudiencenetwork", {AdEventType::FailedToLoad}, {false}},
        {"plumoads", {AdEventType::Skipped}, {false}},
        {"plumoads", {AdEventType::Finished}, {true}},
        {"plumoads", {AdEventType::ShowFailed}, {false}},
    };
    for (const auto& c : cases) {
        testsupport::FakeAdSdks fresh;
        auto& object = host.CreateObject("Ads");
        auto& ads = object.AddComponent<AdManager>(&fresh);
        ads.InitAdManager({0, 0, 0, {Network(c.network, {Reward("r")})}});
        auto& sdk = fresh[c.network];
        // Loaded is delivered before the show, so nothing it causes can land in results, which is
        // meant for the show's events only.
        sdk.Emit(AdEventType::Loaded, AdFormat::Rewarded, "r");
        Deliver();
        sdk.ready = {{AdFormat::Rewarded, "r"}};
        std::vector<bool> results;
        ads.ShowRewardVideo([&](bool complete) { results.push_back(complete); });
        ASSERT_EQ(sdk.shows.size(), 1u) << c.network;
        // The SDK answers from its own thread; nothing acts until the main thread runs it.
        std::thread sdkThread([&] {
            for (auto type : c.events) sdk.Emit(type, AdFormat::Rewarded, "r", "coin");
        });
        // Joining first means every event has been emitted when results is checked, so finding it
        // empty proves that they were queued and not handled on the SDK's thread. It also keeps
        // the two threads from touching the fake at once.
        sdkThread.join();
        EXPECT_TRUE(results.empty());
        Deliver();
        EXPECT_EQ(results, c.results) << c.network << " after " << c.events.size() << " events";
        host.Destroy(&object);
        host.RunFrame();
    }
}

TEST_F(AdManagerTest, AdMobReloadsAfterAClose) {
    Init({Network("admob", {Reward("a1")})});
    admob.loads.clear();
    admob.Emit(AdEventType::Closed, AdFormat::Rewarded, "a1");
    Deliver();
    EXPECT_EQ(admob.LoadsOf("a1"), 1);
}

TEST_F(AdManagerTest, AppLovinResultsComeThroughTheEventSink) {
    Init({Network("applovin", {Reward("zone")})});
    std::vector<bool> results;
    applovin.ready = {{AdFormat::Rewarded, ""}};
    manager->ShowRewardVideo([&](bool complete) { results.push_back(complete); });
    ASSERT_EQ(applovin.shows.size(), 1u);
    // Approval gives true and hiding gives false; the displayed and loaded texts give no result,
    // the latter just a log line.
    for (const char* text : {"DISPLAYEDREWARDED", "REWARDAPPROVEDINFO", "HIDDENREWARDED", "LOADEDREWARDED"})
        applovin.Emit(AdEventType::Text, AdFormat::Rewarded, "", text);
    engine::LogCapture log;
    Deliver();
    EXPECT_EQ(results, (std::vector<bool>{true, false}));
    EXPECT_TRUE(log.Contains("Applovin reward loaded"));
}

// AppLovin's texts carry no callback of their own: the sink calls the
// manager's last one, so a text of an earlier AppLovin show must not reach
// a later show of another network, nor a load's text any show.
TEST_F(AdManagerTest, AppLovinTextsOfAnEarlierShowAreDropped) {
    Init({Network("applovin", {Reward("zone")}), Network("admob", {Reward("a1")})});
    std::vector<std::string> results;
    applovin.ready = {{AdFormat::Rewarded, ""}};
    manager->rewardIndex = 1;  // the AppLovin source second
    manager->ShowRewardVideo(
        [&](bool complete) { results.push_back(complete ? "applovin true" : "applovin false"); });
    ASSERT_EQ(applovin.shows.size(), 1u);
    applovin.ready.clear();
    admob.ready = {{AdFormat::Rewarded, "a1"}};
    manager->ShowRewardVideo(
        [&](bool complete) { results.push_back(complete ? "admob true" : "admob false"); });
    ASSERT_EQ(admob.shows.size(), 1u);
    // Both texts arrive after the AdMob show has begun. Passed on, the approval would have added a
    // second "admob true"; only AdMob's own reward may do that.
    applovin.EmitOf(1, AdEventType::Text, AdFormat::Rewarded, "", "REWARDAPPROVEDINFO");
    applovin.EmitOf(0, AdEventType::Text, AdFormat::Rewarded, "", "LOADREWARDEDFAILED");
    admob.Emit(AdEventType::Rewarded, AdFormat::Rewarded, "a1", "coin");
    Deliver();
    EXPECT_EQ(results, std::vector<std::string>{"admob true"});
}

// AdMob's sources share the SDK's one rewarded object and all hear every
// event; only the source that showed the video reports it, and no source
// reports a load's failure as a result.
TEST_F(AdManagerTest, OnlyTheShowingAdMobSourceReportsItsShow) {
    Init({Network("admob", {Reward("a1"), Reward("a2")})});
    std::vector<std::string> results;
    // a1 is not ready, so nothing is shown, but this source has now been given a callback, the one
    // a shared event could wrongly reach.
    manager->rewards[0]->Show([&](bool complete) { results.push_back("a1 " + std::to_string(complete)); });
    admob.ready = {{AdFormat::Rewarded, "a2"}};
    manager->rewards[1]->Show([&](bool complete) { results.push_back("a2 " + std::to_string(complete)); });
    ASSERT_EQ(admob.shows.size(), 1u);
    admob.EmitOf(0, AdEventType::FailedToLoad, AdFormat::Rewarded, "a1", "No fill");
    admob.Emit(AdEventType::Rewarded, AdFormat::Rewarded, "a2", "coin");
    admob.Emit(AdEventType::Closed, AdFormat::Rewarded, "a2");
    Deliver();
    // std::to_string turns a bool into 1 or 0: "a2 1" is the reward, "a2 0" the close that follows
    // it.
    EXPECT_EQ(results, (std::vector<std::string>{"a2 1", "a2 0"}));
}

TEST_F(AdManagerTest, AppLovinNotReadyWhenShownLoadsAndReportsNothing) {
    Init({Network("applovin", {Reward("zone")})});
    applovin.loads.clear();
    std::vector<bool> results;
    manager->rewards[0]->Show([&](bool complete) { results.push_back(complete); });
    EXPECT_TRUE(applovin.shows.empty());
    EXPECT_EQ(applovin.loads.size(), 1u);
    EXPECT_TRUE(results.empty());
}

TEST_F(AdManagerTest, EventsOnTheWayWhenTheManagerGoesAreDropped) {
    Init({Network("plumoads", {Reward("p")})});
    bool called = false;
    plumo.ready = {{AdFormat::Rewarded, "p"}};
    manager->ShowRewardVideo([&](bool) { called = true; });
    // The manager is still there after this call and goes in the frame below. The task posted next
    // emits within that frame, and Deliver then runs what is still queued, with the manager gone.
    host.Destroy(&manager->GetGameObject());
    // The SDK answers during the frame that removes the manager.
    host.MainThread().Post([&] { plumo.Emit(AdEventType::Finished, AdFormat::Rewarded, "p"); });
    host.RunFrame();
    Deliver();
    EXPECT_FALSE(called);
}

// sourcesOfFirst counts the sources of the first network and is checked only when there is one.
struct SettingCase {
    std::string name, text;
    bool readable;
    std::size_t networks, sourcesOfFirst;
};

TEST(AdSettingTest, ReadsWhatItCanAndRefusesDamage) {
    // Damage at the top level, such as a delay given as text, refuses the whole setting. Damage
    // inside the network list costs only the part it is in: with adSources given as 3, admob stays
    // with no sources and plumoads is still read, making 2 networks; a source whose type is a
    // number is left out.
    const SettingCase cases[]{
        {"full", R"({"interstitialDelay": 5, "adNetworkSettings": [{"networkName": "admob", "appID": "a",
           "adSources": [{"type": "reward", "appid": "r", "position": "p"}]}]})",
         true, 1, 1},
        {"missing members keep defaults", R"({})", true, 0, 0},
        {"not json", R"({"interstitialDelay": )", false, 0, 0},
        {"not an object", R"([1, 2])", false, 0, 0},
        {"delay of the wrong type", R"({"interstitialDelay": "5"})", false, 0, 0},
        {"networks not a list", R"({"adNetworkSettings": {}})", false, 0, 0},
        {"bad placement list", R"({"adNetworkSettings": [{"networkName": "admob", "adSources": 3},
           {"networkName": "plumoads", "adSources": [{"type": "reward"}]}]})",
         true, 2, 0},
        {"bad placement", R"({"adNetworkSettings": [{"networkName": "admob", "adSources": [{"type": 1}]}]})",
         true, 1, 0},
    };
    for (const auto& c : cases) {
        std::string error;
        const auto setting = AdSetting::FromJson(c.text, error);
        EXPECT_EQ(setting.has_value(), c.readable) << c.name << ": " << error;
        if (!setting) {
            EXPECT_FALSE(error.empty()) << c.name;
            continue;
        }
        ASSERT_EQ(setting->adNetworkSettings.size(), c.networks) << c.name;
        if (c.networks) {
            EXPECT_EQ(setting->adNetworkSettings[0].adSources.size(), c.sourcesOfFirst) << c.name;
        }
    }
}

TEST(AdSettingTest, PrintWritesEveryRecord) {
    engine::LogCapture log;
    // Three different delays, so that two printed in each other's place would fail the test.
    AdSetting setting{60, 1, 2, {{"admob", "app", {{"reward", "r1", "shop"}}}}};
    setting.Print();
    std::vector<std::string> lines;
    for (const auto& line : log.Lines()) lines.push_back(line.text);
    EXPECT_EQ(lines, (std::vector<std::string>{"Interstitial Delay : 60", "RewardVideo Delay : 1",
                                               "BannerRoll Delay : 2", "NetworkName : admob", "AppID :app",
                                               "AdSource Type : reward", "AdSource appid : r1",
                                               "AdSource placement : shop"}));
}

}  // namespace
