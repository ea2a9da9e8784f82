// The desktop ad SDK stand-in: loads answer after their delay on the SDK's
// own thread and fill at the set rate; a shown video reports what its
// network reports for its outcome; the user's skip and close cut it short.
#include <gtest/gtest.h>

#include <mutex>
#include <thread>

#include "platform/ads/DesktopAdSdk.h"

namespace {

using platform::AdDialect;
using platform::AdEvent;
using platform::AdEventType;
using platform::AdFormat;
using platform::AdOutcome;
using platform::DesktopAdSdk;

// What the listener heard, from whichever thread.
struct Heard {
    // The listener keeps a pointer to this object, so a Heard has to stay where it is after
    // Listen. The mutex member already forbids copying and moving it.
    void Listen(DesktopAdSdk& sdk) {
        sdk.SetListener([this](const AdEvent& event) {
            std::lock_guard lock(mutex);
            events.push_back(event);
            // The id is taken inside the callback, so it names the thread that delivers the event.
            // The flag is never reset: a single event on the test's thread is enough to fail the
            // check for it.
            if (std::this_thread::get_id() == test) onTestThread = true;
        });
    }
    // The list is built under the lock and returned by value, so a test can compare it while the
    // SDK thread is free to add events.
    std::vector<AdEventType> Types() {
        std::lock_guard lock(mutex);
        std::vector<AdEventType> types;
        for (const auto& event : events) types.push_back(event.type);
        return types;
    }
    std::vector<std::string> Details() {
        std::lock_guard lock(mutex);
        std::vector<std::string> details;
        for (const auto& event : events) details.push_back(event.detail);
        return details;
    }
    void Clear() {
        std::lock_guard lock(mutex);
        events.clear();
    }
    std::mutex mutex;
    std::vector<AdEvent> events;
    // Set when the object is constructed, so a Heard must be created on the test's own thread for
    // the comparison in Listen to mean anything.
    std::thread::id test = std::this_thread::get_id();
    bool onTestThread = false;
};

// With these times a load answers after 1 second, the video runs for 2 and may stay open for 1
// more. They are seconds on the SDK's clock, which the tests move with AdvanceTo.
DesktopAdSdk::Options Quick(std::vector<AdOutcome> outcomes = {AdOutcome::Complete}) {
    DesktopAdSdk::Options options;
    options.loadSeconds = 1;
    options.videoSeconds = 2;
    options.lingerSeconds = 1;
    options.outcomes = std::move(outcomes);
    return options;
}

TEST(DesktopAdSdk, LoadsAnswerAfterTheirDelayOnTheSdkThread) {
    DesktopAdSdk sdk(AdDialect::AdMob, Quick());
    Heard heard;
    heard.Listen(sdk);
    sdk.Load(AdFormat::Rewarded, "r", {{"npa", "1"}});
    // 0.9 is just short of the one-second load and 1.0 is exactly on it, so the pair pins the
    // answer to the delay itself. The checks that follow an AdvanceTo rely on what was due by then
    // having been delivered before it returns.
    sdk.AdvanceTo(0.9);
    EXPECT_TRUE(heard.Types().empty());
    EXPECT_FALSE(sdk.IsReady(AdFormat::Rewarded, "r"));
    sdk.AdvanceTo(1.0);
    EXPECT_EQ(heard.Types(), std::vector<AdEventType>{AdEventType::Loaded});
    // A load belongs to no show, so its event carries 0. Real shows are numbered from 1.
    EXPECT_EQ(heard.events[0].show, 0u);
    EXPECT_TRUE(sdk.IsReady(AdFormat::Rewarded, "r"));
    EXPECT_FALSE(heard.onTestThread);
    EXPECT_EQ(sdk.Value("request.npa"), "1");
}

TEST(DesktopAdSdk, FillsTheSetShareOfLoads) {
    auto options = Quick();
    // The order expected below is exact, so the share has to follow a fixed rule and not chance:
    // at 0.5 the second and fourth of four loads fill.
    options.fillRate = 0.5;
    DesktopAdSdk sdk(AdDialect::AudienceNetwork, options);
    Heard heard;
    heard.Listen(sdk);
    for (int i = 0; i < 4; ++i) sdk.Load(AdFormat::Rewarded, "p" + std::to_string(i), {});
    sdk.AdvanceTo(1);
    EXPECT_EQ(heard.Types(), (std::vector<AdEventType>{AdEventType::FailedToLoad, AdEventType::Loaded,
                                                       AdEventType::FailedToLoad, AdEventType::Loaded}));
}

struct ShowCase {
    AdDialect dialect;
    AdOutcome outcome;
    // What arrives after Show, without the Loaded event before it. An empty list means that the
    // network reports nothing at all.
    std::vector<AdEventType> events;
};

// Every event of a show carries the number Show returned.
TEST(DesktopAdSdk, EachOutcomeReportsWhatItsNetworkReports) {
    using T = AdEventType;
    // The same outcome looks different per network: a skip is Opened, Started, Closed for AdMob
    // but a single Skipped for Plumo. AdMob reports a failed show as FailedToLoad, so the type
    // alone does not tell it from a failed load; the show number does.
    const ShowCase cases[]{
        {AdDialect::AdMob, AdOutcome::Complete, {T::Opened, T::Started, T::Rewarded, T::Closed}},
        {AdDialect::AdMob, AdOutcome::Skip, {T::Opened, T::Started, T::Closed}},
        {AdDialect::AdMob, AdOutcome::FailToShow, {T::FailedToLoad}},
        {AdDialect::AdMob,
         AdOutcome::Duplicate,
         {T::Opened, T::Started, T::Rewarded, T::Rewarded, T::Closed, T::Closed}},
        {AdDialect::AdMob, AdOutcome::Late, {T::Opened, T::Started, T::Rewarded, T::Closed, T::Rewarded}},
        {AdDialect::AdMob, AdOutcome::Silent, {}},
        {AdDialect::AudienceNetwork,
         AdOutcome::Click,
         {T::Impression, T::Clicked, T::RewardValidated, T::Closed}},
        {AdDialect::AudienceNetwork, AdOutcome::Skip, {T::Impression, T::RewardNotValidated, T::Closed}},
        {AdDialect::Plumo, AdOutcome::Complete, {T::Finished}},
        {AdDialect::Plumo, AdOutcome::Skip, {T::Skipped}},
        {AdDialect::Plumo, AdOutcome::FailToShow, {T::ShowFailed}},
    };
    for (const auto& c : cases) {
        // A new SDK for each case makes its one outcome the next to be played and its show number
        // 1.
        DesktopAdSdk sdk(c.dialect, Quick({c.outcome}));
        Heard heard;
        heard.Listen(sdk);
        sdk.Load(AdFormat::Rewarded, "r", {});
        sdk.AdvanceTo(1);
        // Drops the Loaded event. It carries show number 0 and would fail the check on the show
        // numbers below.
        heard.Clear();
        const auto show = sdk.Show(AdFormat::Rewarded, "r");
        EXPECT_EQ(show, 1u);
        // A show uses up the load, so the second call returns 0. It must add no events either,
        // because the list below is that of one show.
        EXPECT_EQ(sdk.Show(AdFormat::Rewarded, "r"), 0u) << "nothing loaded any more";
        // The video and its linger take 3 seconds. The long jump leaves room for the reward that
        // comes after the close, and for a silent show to end.
        sdk.AdvanceTo(20);
        EXPECT_EQ(heard.Types(), c.events)
            << static_cast<int>(c.dialect) << "/" << static_cast<int>(c.outcome);
        for (const auto& event : heard.events) EXPECT_EQ(event.show, show);
        EXPECT_FALSE(sdk.NowPlaying()) << "the show has ended";
    }
}

TEST(DesktopAdSdk, AppLovinSpeaksInTexts) {
    DesktopAdSdk sdk(AdDialect::AppLovin, Quick());
    Heard heard;
    heard.Listen(sdk);
    sdk.Load(AdFormat::Rewarded, "", {});
    sdk.AdvanceTo(1);
    sdk.Show(AdFormat::Rewarded, "");
    sdk.AdvanceTo(20);
    // The history is not cleared before Show, so the text of the load leads the list.
    EXPECT_EQ(heard.Details(), (std::vector<std::string>{"LOADEDREWARDED", "DISPLAYEDREWARDED",
                                                         "REWARDAPPROVEDINFO", "HIDDENREWARDED"}));
}

TEST(DesktopAdSdk, TheUserSkipsBeforeTheRewardAndClosesAfterIt) {
    DesktopAdSdk sdk(AdDialect::AdMob, Quick());
    Heard heard;
    heard.Listen(sdk);
    // Round 0 skips and round 1 closes. Both use one SDK whose clock runs on, so the times are
    // counted from start.
    for (int round = 0; round < 2; ++round) {
        sdk.Load(AdFormat::Rewarded, "r", {});
        sdk.AdvanceTo(sdk.Now() + 1);
        heard.Clear();
        const double start = sdk.Now();
        sdk.Show(AdFormat::Rewarded, "r");
        // Halfway through the 2-second video: it can be skipped, but there is no reward yet to
        // close after.
        sdk.AdvanceTo(start + 1);
        ASSERT_TRUE(sdk.NowPlaying());
        EXPECT_FALSE(sdk.Close()) << "no close before the reward";
        if (round == 0) {
            EXPECT_TRUE(sdk.Skip());
            // The clock stays where it is; the call only lets the SDK deliver what Skip has made
            // due.
            sdk.AdvanceTo(start + 1);
            EXPECT_EQ(heard.Types(), (std::vector<AdEventType>{AdEventType::Opened, AdEventType::Started,
                                                               AdEventType::Closed}));
        } else {
            // The video is over and the reward earned, but left alone the ad would linger until
            // start + 3.
            sdk.AdvanceTo(start + 2);
            EXPECT_FALSE(sdk.Skip()) << "no skip once the reward is earned";
            EXPECT_TRUE(sdk.Close());
            sdk.AdvanceTo(start + 2);  // closed at once, before the video would close itself
            EXPECT_EQ(heard.Types().back(), AdEventType::Closed);
            // Opened, Started, Rewarded and Closed: closing early must not report a second Closed.
            EXPECT_EQ(heard.Types().size(), 4u);
        }
        EXPECT_FALSE(sdk.NowPlaying());
    }
}

TEST(DesktopAdSdk, ADestroyedAdSaysNothingMoreAndBannersShowOnceLoaded) {
    DesktopAdSdk sdk(AdDialect::AdMob, Quick());
    Heard heard;
    heard.Listen(sdk);
    sdk.Load(AdFormat::Interstitial, "i", {});
    // The load is still pending here. Its Loaded would be due at 1 second, so the single one
    // expected below is the banner's.
    sdk.Destroy(AdFormat::Interstitial, "i");
    sdk.Load(AdFormat::Banner, "b", {});
    sdk.AdvanceTo(1);
    EXPECT_EQ(heard.Types(), std::vector<AdEventType>{AdEventType::Loaded});
    EXPECT_EQ(sdk.ShownBanner(), "b");
    sdk.Destroy(AdFormat::Banner, "b");
    EXPECT_FALSE(sdk.ShownBanner());
}

// Scripts change the outcomes while the app runs; the shows keep counting.
TEST(DesktopAdSdk, NewOutcomesStartFromTheirFirstAndShowNumbersGoOn) {
    DesktopAdSdk sdk(AdDialect::Plumo, Quick({AdOutcome::Complete}));
    Heard heard;
    heard.Listen(sdk);
    std::vector<std::uint64_t> shows;
    for (int round = 0; round < 3; ++round) {
        // Round 0 plays Complete from the first list. Rounds 1 and 2 then take Skip and
        // FailToShow, from the start of the new list.
        if (round == 1) sdk.SetOutcomes({AdOutcome::Skip, AdOutcome::FailToShow});
        sdk.Load(AdFormat::Rewarded, "r", {});
        sdk.AdvanceTo(sdk.Now() + 1);
        shows.push_back(sdk.Show(AdFormat::Rewarded, "r"));
        sdk.AdvanceTo(sdk.Now() + 10);
    }
    EXPECT_EQ(shows, (std::vector<std::uint64_t>{1, 2, 3}));
    std::vector<AdEventType> results;
    for (auto type : heard.Types())
        if (type != AdEventType::Loaded) results.push_back(type);
    EXPECT_EQ(results, (std::vector<AdEventType>{AdEventType::Finished, AdEventType::Skipped,
                                                 AdEventType::ShowFailed}));
}

TEST(DesktopAdSdk, OutcomeListsParseOrNameTheBadWord) {
    std::string error;
    EXPECT_EQ(platform::ParseAdOutcomes("complete,skip,late", error),
              (std::vector<AdOutcome>{AdOutcome::Complete, AdOutcome::Skip, AdOutcome::Late}));
    // An empty entry is refused, not passed over, and words are matched with their case. The error
    // quotes the offending word.
    EXPECT_FALSE(platform::ParseAdOutcomes("complete,,skip", error));
    EXPECT_EQ(error, "unknown outcome \"\"");
    EXPECT_FALSE(platform::ParseAdOutcomes("Complete", error));
    EXPECT_EQ(error, "unknown outcome \"Complete\"");
}

}  // namespace
