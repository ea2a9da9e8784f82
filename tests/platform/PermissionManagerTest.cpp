/*
 * Drives the desktop permission manager through a fake alert and checks how each starting state
 * answers a request for the storage permission. The fixture gives the manager that alert, a queue
 * for posted work and a list that records focus reports. An answer known beforehand arrives
 * through the queue, so the queue has to be run before the answer is read. From the Denied state a
 * dialog is shown instead, and the pressed button both answers the caller and sets the new state.
 * The settings page goes through the same alert, with the focus reported lost on opening and
 * regained on the button.
 */
#include <gtest/gtest.h>

#include "platform/permissions/DesktopPermissionManager.h"
#include "support/FakeNativeAlert.h"

namespace {

using platform::DesktopPermissionManager;
using platform::PermissionState;

constexpr std::string_view kStorage = "android.permission.WRITE_EXTERNAL_STORAGE";

struct Desk {
    explicit Desk(PermissionState initial)
        : permissions(
              initial, alert, [this](std::function<void()> work) { posted.push_back(std::move(work)); },
              [this](bool focus) { focusReports.push_back(focus); }) {}

    // Asks once; the answer's name once it came (after the posted work ran).
    std::string Ask() {
        // "none" stands for no callback having run, so a result left over from an earlier request
        // cannot pass for a new one.
        answer = "none";
        permissions.Request(kStorage, {[this] { answer = "granted"; }, [this] { answer = "denied"; },
                                       [this] { answer = "deniedForever"; }});
        // The copy is taken before the posted work runs; any other value than "none" here means a
        // callback ran inside Request itself.
        const std::string duringCall = answer;
        // Exchanging the queue for an empty one first means that work which posts more work
        // appends to a new vector and does not disturb this loop.
        for (auto& work : std::exchange(posted, {})) work();
        EXPECT_EQ(duringCall, "none") << "answered during the request";
        return answer;
    }

    testsupport::FakeNativeAlert alert;
    std::vector<std::function<void()>> posted;
    std::vector<bool> focusReports;
    // Declared after the alert, the queue and the focus list, so it is built after them and
    // destroyed before them. Its callbacks capture this, so a Desk must stay where it was built.
    DesktopPermissionManager permissions;
    std::string answer;
};

TEST(DesktopPermissionManager, TheSettingIsParsed) {
    EXPECT_EQ(DesktopPermissionManager::ParseState("granted"), PermissionState::Granted);
    EXPECT_EQ(DesktopPermissionManager::ParseState("denied"), PermissionState::Denied);
    EXPECT_EQ(DesktopPermissionManager::ParseState("denied_forever"), PermissionState::DeniedForever);
    EXPECT_FALSE(DesktopPermissionManager::ParseState("yes"));
}

TEST(DesktopPermissionManager, KnownAnswersComeWithoutADialog) {
    for (const auto& [state, expected] : {std::pair{PermissionState::Granted, "granted"},
                                          std::pair{PermissionState::DeniedForever, "deniedForever"}}) {
        Desk desk(state);
        EXPECT_EQ(desk.permissions.IsGranted(kStorage), state == PermissionState::Granted);
        EXPECT_EQ(desk.Ask(), expected);
        EXPECT_TRUE(desk.alert.shows.empty());
    }
}

TEST(DesktopPermissionManager, TheSystemDialogAnswersAsAPhoneDoes) {
    struct Case {
        const char* button;
        const char* answer;
        PermissionState after;
    };
    for (const Case& c :
         {Case{"Allow", "granted", PermissionState::Granted}, Case{"Deny", "denied", PermissionState::Denied},
          Case{"Don't ask again", "deniedForever", PermissionState::DeniedForever}}) {
        Desk desk(PermissionState::Denied);
        // Request is called directly because the answer comes only with the button press further
        // down.
        desk.permissions.Request(kStorage, {[&] { desk.answer = "granted"; }, [&] { desk.answer = "denied"; },
                                            [&] { desk.answer = "deniedForever"; }});
        ASSERT_EQ(desk.alert.shows.size(), 1u);
        EXPECT_EQ(desk.alert.shows[0].captions,
                  (std::vector<std::string>{"Allow", "Deny", "Don't ask again"}));
        desk.alert.Answer(c.button);
        EXPECT_EQ(desk.answer, c.answer) << c.button;
        EXPECT_EQ(desk.permissions.State(), c.after) << c.button;
        EXPECT_EQ(desk.permissions.IsGranted(kStorage), c.after == PermissionState::Granted);
    }
}

TEST(DesktopPermissionManager, TheSettingsPageTakesTheFocusUntilTheUserComesBack) {
    for (const auto& [button, granted] : {std::pair{"Allow", true}, std::pair{"Back", false}}) {
        Desk desk(PermissionState::DeniedForever);
        EXPECT_TRUE(desk.permissions.OpenAppSettings());
        // Only the loss is reported while the page is open; the matching true follows the button,
        // whichever one it is.
        EXPECT_EQ(desk.focusReports, std::vector<bool>{false});
        ASSERT_EQ(desk.alert.shows.size(), 1u);
        EXPECT_EQ(desk.alert.shows[0].title, "App info");
        desk.alert.Answer(button);
        EXPECT_EQ(desk.focusReports, (std::vector<bool>{false, true}));
        EXPECT_EQ(desk.permissions.IsGranted(kStorage), granted) << button;
    }
}

}  // namespace
