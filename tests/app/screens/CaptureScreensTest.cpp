// The save-slot screen, the camera-mode screen, the storage permission and
// the daily share reward, on the shipped tables with the fake device services.
#include <gtest/gtest.h>

#include "app/capture/GifScreenShot.h"
#include "app/screens/CameraMode.h"
#include "app/screens/SaveMode.h"
#include "app/screens/ScreenFixture.h"
#include "app/styledb/StringFormat.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"

namespace {

using engine::LogCapture;
using platform::PermissionState;
using testsupport::ScreenFixture;
using vestiqora::GameContext;
using vestiqora::SaveData;
using vestiqora::StyleDB;

// Drives the capture screens by sending them the messages of their buttons and running frames,
// then checks popup texts, saved files and what the fake gallery, share, alert and permission
// services were asked to do. Saving a slot and taking a picture both span frames: the UI is hidden
// at once, the picture is taken later in a frame, and a callback or popup follows. Tests therefore
// have to run frames between a request and its result. The drawn tests need an off-screen
// renderer, while the permission and due-date tests do without one.
std::string Text(int index) { return StyleDB::GetStringByIndex(index); }

// The dressing screen drawn off-screen on a small portrait screen, so that
// pictures and thumbnails have pixels.
class DrawnScreens : public ScreenFixture {
protected:
    void SetUp() override {
        StartApp();
        renderer = engine::Renderer::CreateOffscreen(*host);
        // Skipping here also skips the test body, but TearDown still runs, so StopApp has to cope
        // with a renderer that was never made.
        if (!renderer) GTEST_SKIP() << "no OpenGL 3.3 context from EGL on this machine";
        renderer->SetScreenSize(108, 192);
        Context()->HandleUIMessage("PlayButton");
        // The model and the item buttons are not there straight after the play message; tests that
        // touch either would otherwise start too early.
        ASSERT_TRUE(RunFramesUntil(
            [&] { return Context()->modelHandler && !Context()->Dressing().itemButtons.empty(); }));
    }
    void TearDown() override { StopApp(); }
    // The renderer leaves the host it draws for, so it goes first.
    void StopApp() {
        // Resetting an empty pointer does nothing, so a test may call StopApp itself and TearDown
        // can call it again.
        renderer.reset();
        host.reset();
    }

    std::string PopupText() const {
        return Object("InGameCanvas/NotifyPopup/Message")->GetComponent<engine::Text>()->GetText();
    }
    void Send(const std::string& message) { Context()->HandleUIMessage(message); }
    // Answers the message popup's OK and runs the frame in which it lands.
    void Ok() { Send("NotifyOk"); }
    bool UiDrawn() const { return Object("InGameCanvas")->GetComponent<engine::Canvas>()->Enabled(); }

    std::unique_ptr<engine::Renderer> renderer;
};

// ---- save slots -------------------------------------------------------------

class SaveSlots : public DrawnScreens {};

TEST_F(SaveSlots, SlotNumbersOutsideTheOpenPagesAreRefusedWithTheirLogLines) {
    LogCapture log;
    // There are 33 pages of three slots, so valid numbers run from 0 to 98; 99 is the first one
    // past the end.
    for (const int slot : {-1, 99, 1000}) {
        Save().SaveSlot(slot, Context()->MainCameraPose(), {}, {}, {});
        // The callback fails the test if it runs: a refused load must not report success.
        EXPECT_FALSE(Save().LoadSlot(slot, [] { FAIL() << "loaded"; }));
        EXPECT_TRUE(log.Contains("Try to save wrong slog number : " + std::to_string(slot)));
        EXPECT_TRUE(log.Contains("Try to load wrong slot number : " + std::to_string(slot)));
    }
    EXPECT_FALSE(saveGames.Exists("SaveData_99.dat"));
    Save().SaveSlot(98, Context()->MainCameraPose(), {}, {}, {});
    EXPECT_TRUE(Save().IsSlotSaved(98));
}

TEST_F(SaveSlots, TheOutfitCountsAtOnceAndItsThumbnailComesAtTheEndOfTheFrame) {
    int saved = 0;
    Save().SaveSlot(
        4, Context()->MainCameraPose(), [&] { ++saved; }, [&] { Context()->OnStartSaveScreenShot(); },
        [&] { Context()->OnEndSaveScreenShot(); });
    // SaveSlot writes the outfit before it returns, so the slot counts as saved although no frame
    // has run and its picture does not exist yet.
    EXPECT_TRUE(Save().IsSlotSaved(4));
    EXPECT_FALSE(saveGames.Exists("SaveData_4.png"));
    EXPECT_FALSE(UiDrawn()) << "the thumbnail is taken without the UI";
    host->RunFrame();
    EXPECT_EQ(saved, 1);
    // The UI comes back through the second of the two screenshot callbacks, which runs once the
    // picture is taken; without it the screen would stay blank.
    EXPECT_TRUE(UiDrawn());
    const auto thumbnail = Save().SavedScreenShot(4);
    ASSERT_TRUE(thumbnail);
    // The thumbnail has a fixed size and does not follow the 108 by 192 screen.
    EXPECT_EQ(thumbnail->Width(), 210);
    EXPECT_EQ(thumbnail->Height(), 300);
}

TEST_F(SaveSlots, SavingAgainRemovesTheOldThumbnailBeforeTheOutfitIsWritten) {
    Save().SaveSlot(7, Context()->MainCameraPose(), {}, {}, {});
    host->RunFrame();
    ASSERT_TRUE(saveGames.Exists("SaveData_7.png"));
    // The app dies after the new outfit and before its thumbnail.
    Save().SaveSlot(7, Context()->MainCameraPose(), {}, {}, {});
    // No frame runs after the second save, so its thumbnail is not taken. The first save's picture
    // must already be gone by then, as nothing later could remove it.
    StopApp();
    EXPECT_TRUE(saveGames.Exists("SaveData_7.dat"));
    EXPECT_FALSE(saveGames.Exists("SaveData_7.png")) << "the old outfit's picture would show for the new one";
}

TEST_F(SaveSlots, LoadingASlotPutsTheCameraBackAndRemovingAFreeSlotDeletesNothing) {
    auto* camera = engine::Camera::Main(*host);
    ASSERT_TRUE(camera);
    camera->GetTransform().SetPosition({0.5f, 1.0f, 4.0f});
    Save().SaveSlot(2, Context()->MainCameraPose(), {}, {}, {});
    host->RunFrame();
    // Moved away after the save, so that the position checked below can only come from the slot.
    camera->GetTransform().SetPosition({0.0f, 0.0f, 9.0f});
    bool loaded = false;
    EXPECT_TRUE(Save().LoadSlot(2, [&] { loaded = true; }));
    // The callback runs inside LoadSlot; no frame is needed.
    EXPECT_TRUE(loaded);
    EXPECT_EQ(camera->GetTransform().Position(), glm::vec3(0.5f, 1.0f, 4.0f));

    // A picture without an outfit file. The slot counts as free, so RemoveSave returns without
    // touching the picture, whereas for slot 2 it deletes both files.
    saveGames.StoreImage("SaveData_5.png", platform::ImageData{1, 1, {1, 2, 3, 255}});
    Save().RemoveSave(5);
    EXPECT_TRUE(saveGames.Exists("SaveData_5.png"));
    Save().RemoveSave(2);
    EXPECT_FALSE(saveGames.Exists("SaveData_2.dat"));
    EXPECT_FALSE(saveGames.Exists("SaveData_2.png"));
}

// ---- the save-slot screen ---------------------------------------------------

class SaveModeScreen : public DrawnScreens {
protected:
    void Enter() {
        Send("SaveLoadButton");
        ASSERT_EQ(CurrentScreen(), "SaveMode");
    }
    GameContext::SaveMode& Screen() const {
        // The state manager hands out states by number, and 10 is the save-slot screen. The cast
        // gives null for a state of another type, so the number has to stay in step with the
        // registration.
        return *dynamic_cast<GameContext::SaveMode*>(Context()->GetStateManager()->GetState(10));
    }
    std::string PageText() const {
        return Object("InGameCanvas/SavePanel/PageText")->GetComponent<engine::Text>()->GetText();
    }
    // Positions count from 0 within a page, while the objects are named Save1 to Save3.
    engine::GameObject* Slot(int position) const {
        return Object("InGameCanvas/SavePanel/Save" + std::to_string(position + 1));
    }
};

TEST_F(SaveModeScreen, PagesStopAtTheEndsAndTheScreenKeepsItsModeAndPage) {
    Enter();
    EXPECT_EQ(PageText(), "1/33");
    Send("Prev");
    EXPECT_EQ(Screen().currentPage, 0);
    // 32 presses reach the last page from the first; the other eight must leave it there.
    for (int i = 0; i < 40; ++i) Send("Next");
    EXPECT_EQ(PageText(), "33/33");
    Send("LoadMode");
    EXPECT_EQ(Object("InGameCanvas/SavePanel/LabelSaveLoad")->GetComponent<engine::Text>()->GetText(),
              "读取");
    Send("Exit");
    EXPECT_EQ(CurrentScreen(), "Play");
    // The screen object outlives a visit, so the page and load mode chosen before leaving are
    // still set on return.
    Enter();
    EXPECT_EQ(PageText(), "33/33");
    EXPECT_FALSE(Screen().isSaveMode);
}

TEST_F(SaveModeScreen, SavingAsksFirstAndTheSlotShowsItsThumbnailOnceTheFrameHasEnded) {
    Enter();
    // Page index 32 with three slots a page: 32 * 3 + 2 = 98, the last slot, is the third one
    // shown.
    for (int i = 0; i < 32; ++i) Send("Next");
    Send("Save3");  // slot 98
    EXPECT_EQ(PopupText(), Text(10));
    Ok();
    EXPECT_TRUE(Save().IsSlotSaved(98));
    host->RunFrame();
    // Child 0 carries the thumbnail image. Both children are shown for a saved slot and hidden for
    // a free one.
    EXPECT_TRUE(Slot(2)->Child(0)->ActiveSelf());
    EXPECT_TRUE(Slot(2)->Child(1)->ActiveSelf());
    EXPECT_TRUE(Slot(2)->Child(0)->GetComponent<engine::Image>()->GetTexture());
    EXPECT_FALSE(Slot(0)->Child(0)->ActiveSelf());
    Send("Save3");
    // The slot is taken by now, so the question is string 9 instead of the 10 asked for a free
    // slot. Answering no returns to the slot screen.
    EXPECT_EQ(PopupText(), Text(9));
    Send("NotifyNo");
    EXPECT_EQ(CurrentScreen(), "SaveMode");
}

TEST_F(SaveModeScreen, DeletingAndLoadingAskOnlyForSavedSlots) {
    Save().SaveSlot(13, Context()->MainCameraPose(), {}, {}, {});
    host->RunFrame();
    Enter();
    // Slot 13 is on page index 4 at position 1, as 4 * 3 + 1 = 13, so it answers to Delete2 and
    // its neighbour 12 to Delete1.
    for (int i = 0; i < 4; ++i) Send("Next");
    EXPECT_EQ(PageText(), "5/33");
    Send("Delete1");  // slot 12, free
    EXPECT_EQ(CurrentScreen(), "SaveMode");
    Send("LoadMode");
    Send("Save1");
    EXPECT_EQ(CurrentScreen(), "SaveMode") << "loading a free slot asks nothing";
    Send("Delete2");
    EXPECT_EQ(PopupText(), Text(8));
    Ok();
    EXPECT_FALSE(Save().IsSlotSaved(13));
    EXPECT_FALSE(Slot(1)->Child(1)->ActiveSelf());
}

TEST_F(SaveModeScreen, ALoadedSlotIsWornAndADamagedOneLeavesTheOutfitAndTellsTheUser) {
    using vestiqora::EquipPosition;
    Save().SaveSlot(0, Context()->MainCameraPose(), {}, {}, {});
    host->RunFrame();
    const int32_t worn = WornId(EquipPosition::MiddleCloth);
    // Takes the garment off in memory after the save, so that finding it worn again proves the
    // load brought it back.
    Save().RemoveEquipItem(ToPos(EquipPosition::MiddleCloth));
    Enter();
    Send("LoadMode");
    Send("Save1");
    EXPECT_EQ(PopupText(), Text(11));
    LogCapture log;
    Ok();
    EXPECT_TRUE(log.Contains("load succeed slot :0"));
    EXPECT_EQ(WornId(EquipPosition::MiddleCloth), worn);

    // The slot still counts as saved until a load finds the damage, so the screen asks its usual
    // question first and the failure shows after OK.
    saveGames.MarkDamaged("SaveData_0.dat");
    const int32_t before = WornId(EquipPosition::Lips);
    Send("Save1");
    Ok();
    host->RunFrame();
    EXPECT_EQ(PopupText(), Text(vestiqora::GameContext::SaveMode::kLoadFailed));
    EXPECT_EQ(WornId(EquipPosition::Lips), before);
    // The middle garment came back with the good load above. It must still be on the model, so a
    // failed load may not undress the model before it knows the file is readable.
    EXPECT_NE(Model().currentMiddleCloth(), nullptr) << "the model is not stripped by a failed load";
    EXPECT_FALSE(Save().IsSlotSaved(0)) << "the damaged file is kept aside";
}

// ---- the camera-mode screen -------------------------------------------------

class CameraModeScreen : public DrawnScreens {
protected:
    void Enter() {
        Send("CameraButton");
        ASSERT_EQ(CurrentScreen(), "CameraMode");
    }
    template <class Done>
    bool Frames(Done done, int limit = 10) {
        // The condition is tested before each frame, so one that already holds runs none. At most
        // `limit` frames run, and the result tells whether the condition was met in time.
        for (int i = 0; i < limit && !done(); ++i) host->RunFrame();
        return done();
    }
    void Share() {
        Send("CameraModeShare");
        // Sharing ends in a popup whether or not a reward was paid. Answering it here lets the
        // next Share start from the camera screen.
        ASSERT_TRUE(Frames([&] { return CurrentScreen() == "NotifyPopup"; }));
        Ok();
    }
};

TEST_F(CameraModeScreen, LeavingPutsTheMenuFlagBackAsItWas) {
    // Camera mode hides the menu by setting the flag, so both starting values are tried: resetting
    // it to false on leaving would pass the first round and fail the second.
    for (const bool hidden : {false, true}) {
        Model().isHideMainMenu = hidden;
        Enter();
        EXPECT_TRUE(Model().isHideMainMenu);
        Send("BackButton");
        EXPECT_EQ(CurrentScreen(), "Play");
        EXPECT_EQ(Model().isHideMainMenu, hidden);
    }
}

TEST_F(CameraModeScreen, APictureIsTakenWithoutTheUiSavedAndTold) {
    Enter();
    Send("CameraModeScreenShot");
    EXPECT_FALSE(UiDrawn());
    Send("CameraModeExit");
    EXPECT_EQ(CurrentScreen(), "CameraMode") << "buttons wait while the picture is taken";
    ASSERT_TRUE(Frames([&] { return !fakes.gallery.images.empty(); }));
    EXPECT_TRUE(UiDrawn());
    // A picture for the gallery keeps the screen's width of 108, unlike the slot thumbnail with
    // its fixed 210.
    EXPECT_EQ(fakes.gallery.images.begin()->second.width, 108);
    EXPECT_EQ(PopupText(), Text(13));
    EXPECT_TRUE(fakes.share.shared.empty());
    // Taking a picture without sharing must not use up the daily reward, so the last grant keeps
    // its default.
    EXPECT_EQ(Save().LastRewardTime(), vestiqora::AccountInfo::DefaultLastDailyReward());
}

TEST_F(CameraModeScreen, TheDailyShareRewardIsPaidOnceAndOnlyWithAServerTime) {
    using namespace std::chrono;
    Enter();
    const int32_t coins = Save().Coin();
    Share();
    EXPECT_EQ(fakes.share.shared.size(), 1u);
    EXPECT_EQ(fakes.share.title, "Vestiqora");
    // The share itself goes through; only the payment needs the server's time.
    EXPECT_EQ(Save().Coin(), coins) << "no server time yet";

    // The server's day 2024-05-10 on a device at UTC+9: 2024-05-09 15:00.
    fakes.clock.now = sys_days{year{2024} / 5 / 9} + hours{15} + minutes{30};
    // The offset has to be in place before the date arrives, because the server time is worked out
    // from both.
    fakes.device.utcOffset = hours{9};
    ServerDate("2024-05-10T02:00:00Z");
    LogCapture log;
    Send("CameraModeShare");
    ASSERT_TRUE(Frames([&] { return CurrentScreen() == "NotifyPopup"; }));
    EXPECT_EQ(PopupText(), vestiqora::FormatString(Text(38), {"35"}));
    EXPECT_TRUE(log.Contains("Daily Share Reward!"));
    EXPECT_EQ(Save().Coin(), coins + 35);
    // Stamped with the server's day, not the device clock.
    EXPECT_EQ(Save().LastRewardTime(), local_days{year{2024} / 5 / 9} + hours{15});
    Ok();
    // Stored in one save with the coins.
    auto stored = vestiqora::AccountInfo::Decode(saveGames.LoadRecord("vestiqora.acc").bytes);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->lastDailyReward, Save().LastRewardTime());

    // The stamp now equals the server time, so no time has passed since the grant and the second
    // share pays nothing.
    Share();
    EXPECT_EQ(Save().Coin(), coins + 35);
}

TEST_F(CameraModeScreen, AClockWoundBackEarnsNothingBeforeTheServersNextDay) {
    using namespace std::chrono;
    Enter();
    fakes.clock.now = sys_days{year{2024} / 5 / 10} + hours{2};
    ServerDate("2024-05-10T02:00:00Z");
    const int32_t coins = Save().Coin();
    Share();
    EXPECT_EQ(Save().Coin(), coins + 35);
    // The device clock goes back three days and the app starts again on the
    // same server day: the stamp is the server's day, so nothing is due.
    fakes.clock.now -= hours{72};
    // A later hour of the same day changes nothing, because the time of day is dropped before the
    // comparison.
    ServerDate("2024-05-10T09:00:00Z");
    Share();
    EXPECT_EQ(Save().Coin(), coins + 35);
    // One second into the next day is enough: both dates count from midnight, so they lie exactly
    // 24 hours apart. The second payment brings the total to 35 + 35 = 70.
    ServerDate("2024-05-11T00:00:01Z");
    Share();
    EXPECT_EQ(Save().Coin(), coins + 70);
}

TEST_F(CameraModeScreen, APictureTheGalleryRefusesIsNeitherSharedNorRewarded) {
    // Makes a reward due, so that the unchanged coins below can be put down to the refused picture
    // alone.
    ServerDate("2030-01-01T00:00:00Z");
    fakes.gallery.fail = true;
    Enter();
    const int32_t coins = Save().Coin();
    Send("CameraModeShare");
    ASSERT_TRUE(Frames([&] { return !fakes.alert.shows.empty(); }));
    EXPECT_EQ(fakes.alert.shows.back().title, "Notice");
    EXPECT_EQ(fakes.alert.shows.back().message, Text(GameContext::CameraMode::kPictureFailed));
    EXPECT_TRUE(fakes.share.shared.empty());
    EXPECT_EQ(Save().Coin(), coins);
    EXPECT_TRUE(UiDrawn());
}

TEST_F(CameraModeScreen, TheGifProgressPopupHasNoButtonsAndTheBackKeyOnlyClosesIt) {
    Enter();
    Send("CameraModeGif");
    // Pressed again while the first capture is running; it must not start another, and the
    // encoder's id stays at 1.
    Send("CameraModeGif");
    // A capture collects its pictures over many frames, so the usual limit of ten is raised.
    ASSERT_TRUE(Frames([&] { return fakes.gif.finished; }, 200));
    EXPECT_EQ(fakes.gif.id, 1) << "one capture at a time";
    EXPECT_EQ(CurrentScreen(), "NotifyPopup");
    EXPECT_EQ(PopupText(), vestiqora::FormatString(Text(12), {"0"}));
    EXPECT_FALSE(Shown("InGameCanvas/NotifyPopup/NotifyOk"));
    EXPECT_FALSE(Shown("InGameCanvas/NotifyPopup/NotifyNo"));
    Send("BackButton");
    // The back key closes the popup and nothing more: encoding goes on, and the next progress
    // report opens the popup again.
    EXPECT_EQ(CurrentScreen(), "CameraMode");
    // The fraction is shown as a percentage, so 0.42 becomes 42.
    fakes.gif.Progress(0.42f);
    EXPECT_EQ(CurrentScreen(), "NotifyPopup");
    EXPECT_EQ(PopupText(), vestiqora::FormatString(Text(12), {"42"}));
    // The finished file is copied to the gallery and the popup closes by itself, as it has no
    // button for the user to press.
    fakes.gif.Saved("/cache/encode-1.gif");
    EXPECT_EQ(CurrentScreen(), "CameraMode");
    EXPECT_EQ(fakes.gallery.copies.size(), 1u);
    Send("CameraModeExit");
    EXPECT_EQ(CurrentScreen(), "Play");
}

TEST_F(CameraModeScreen, AGifThatCannotBeMadeClosesTheProgressAndTellsTheUser) {
    Enter();
    Send("CameraModeGif");
    ASSERT_TRUE(Frames([&] { return fakes.gif.finished; }, 200));
    // The progress popup has to close here too, since without buttons it would otherwise stay in
    // front of the screen. The user gets a fixed text, not the encoder's own message.
    fakes.gif.Failed("disk full");
    EXPECT_EQ(CurrentScreen(), "CameraMode");
    ASSERT_FALSE(fakes.alert.shows.empty());
    EXPECT_EQ(fakes.alert.shows.back().message, Text(GameContext::CameraMode::kGifFailed));
}

// ---- the storage permission and the reward's due date ----------------------

class StoragePermission : public ScreenFixture {};

TEST_F(StoragePermission, AGrantedPermissionAsksNothing) {
    LogCapture log;
    StartApp();
    EXPECT_TRUE(log.Contains("Storage permission authorized"));
    EXPECT_TRUE(fakes.alert.shows.empty());
}

TEST_F(StoragePermission, EveryRefusalLeadsToAnotherDialogTheSettingsOrQuitting) {
    struct Case {
        const char* name;
        PermissionState first, second;
        std::vector<std::string> afterFirst;
        int afterFirstText;
    };
    // A first plain refusal leads to an explanation with OK and a second request. A final refusal
    // skips that and goes straight to the choice between the settings and cancelling.
    for (const Case& c : {Case{"refused once", PermissionState::Denied, PermissionState::Denied, {"OK"}, 46},
                          Case{"refused for good",
                               PermissionState::DeniedForever,
                               PermissionState::DeniedForever,
                               {"SETTING", "CANCEL"},
                               41}}) {
        // The fakes outlive StartApp, so a second round would otherwise still see the dialogs of
        // the first.
        fakes.permissions.granted = false;
        fakes.alert.shows.clear();
        StartApp();
        ASSERT_EQ(fakes.alert.shows.size(), 1u) << c.name;
        EXPECT_EQ(fakes.alert.shows[0].title, "Notice");
        EXPECT_EQ(fakes.alert.shows[0].message, Text(40));
        EXPECT_EQ(fakes.alert.shows[0].captions, std::vector<std::string>{"OK"});
        LogCapture log;
        fakes.alert.Answer("OK");
        // The system's request comes after the user has answered the app's own explanation, not at
        // start.
        EXPECT_TRUE(log.Contains("Grant Permission First : STORAGE"));
        fakes.permissions.Answer(c.first);
        EXPECT_EQ(fakes.alert.shows.back().message, Text(c.afterFirstText)) << c.name;
        EXPECT_EQ(fakes.alert.shows.back().captions, c.afterFirst) << c.name;
        // Only the refused-once case gets a second request. Refusing that too ends in string 41,
        // where the other case already is, so both go on alike from here.
        if (c.afterFirstText == 46) {
            fakes.alert.Answer("OK");
            EXPECT_TRUE(log.Contains("Grant Permission : STORAGE"));
            fakes.permissions.Answer(c.second);
            EXPECT_EQ(fakes.alert.shows.back().message, Text(41));
        }
        // Cancelling leaves a dialog whose single button quits the app; there is no way on without
        // the permission.
        fakes.alert.Answer("CANCEL");
        EXPECT_EQ(fakes.alert.shows.back().message, Text(44));
        EXPECT_EQ(fakes.alert.shows.back().captions, std::vector<std::string>{"QUIT"});
        fakes.alert.Answer("QUIT");
        EXPECT_TRUE(host->QuitRequested()) << c.name;
    }
}

TEST_F(StoragePermission, ComingBackFromTheSettingsChecksAgain) {
    for (const bool grantedThere : {false, true}) {
        fakes.permissions.granted = false;
        fakes.alert.shows.clear();
        StartApp();
        fakes.alert.Answer("OK");
        fakes.permissions.Answer(PermissionState::DeniedForever);
        fakes.alert.Answer("SETTING");
        // This flag is what tells a return from the settings apart from an ordinary focus gain.
        EXPECT_TRUE(Context()->isWaitAppSetting);
        // Counted before the return, so that a new dialog can be told from those already shown.
        const auto shown = fakes.alert.shows.size();
        fakes.permissions.granted = grantedThere;
        host->SetApplicationFocus(true);
        EXPECT_FALSE(Context()->isWaitAppSetting);
        if (grantedThere) {
            EXPECT_EQ(fakes.alert.shows.size(), shown);
        } else {
            EXPECT_EQ(fakes.alert.shows.back().message, Text(44));
            EXPECT_EQ(fakes.alert.shows.back().captions, std::vector<std::string>{"QUIT"});
        }
        // Only the first focus gain after the visit checks.
        host->SetApplicationFocus(true);
        // Without the permission the first return added one dialog and the second must add none;
        // with it neither adds one.
        EXPECT_EQ(fakes.alert.shows.size(), grantedThere ? shown : shown + 1);
    }
}

// The server's date becomes that day at 00:00 less the whole hours of the
// device's UTC offset; the reward is due a whole day after the last grant.
TEST_F(StoragePermission, TheDailyRewardIsDueAWholeDayAfterTheLastGrant) {
    using namespace std::chrono;
    StartApp();
    EXPECT_FALSE(Context()->IsDailyRewardAvailable()) << "no server time yet";
    // A fixed value stands for a server time not yet received, and no reward may be due while it
    // is set.
    EXPECT_EQ(Context()->ServerTime(), GameContext::kNoServerTime);
    struct Case {
        const char* date;
        minutes offset;
        GameContext::DateTime serverTime;
        GameContext::DateTime lastGrant;
        bool due;
    };
    const auto at = [](int y, unsigned m, unsigned d, int h, int min = 0) {
        return GameContext::DateTime{local_days{year{y} / m / d} + hours{h} + minutes{min}};
    };
    // In the first row midnight of 10 May less 9 hours is 9 May 15:00, 25 hours after the grant at
    // 14:00 on 8 May, so the reward is due. At -5 hours the server time is 05:00: a grant 24 hours
    // earlier is due, one 23 hours earlier is not. An offset of 5:30 counts as 5 whole hours and
    // gives 19:00, so a grant at 19:30 the day before is half an hour short.
    for (const Case& c : {
             Case{"2024-05-10T03:00:00Z", hours{9}, at(2024, 5, 9, 15), at(2024, 5, 8, 14), true},
             Case{"2024-05-10T03:00:00Z", hours{9}, at(2024, 5, 9, 15), at(2024, 5, 9, 10), false},
             Case{"2021-06-01T20:00:00Z", hours{-5}, at(2021, 6, 1, 5), at(2021, 5, 31, 5), true},
             Case{"2021-06-01T20:00:00Z", hours{-5}, at(2021, 6, 1, 5), at(2021, 5, 31, 6), false},
             Case{"2021-06-01T00:00:00Z", hours{5} + minutes{30}, at(2021, 5, 31, 19), at(2021, 5, 30, 19),
                  true},
             Case{"2021-06-01T00:00:00Z", hours{5} + minutes{30}, at(2021, 5, 31, 19),
                  at(2021, 5, 30, 19, 30), false},
             Case{"2021-06-01T00:00:00Z", hours{0}, at(2021, 6, 1, 0),
                  vestiqora::AccountInfo::DefaultLastDailyReward(), true},
         }) {
        SCOPED_TRACE(std::string(c.date) + " at " + std::to_string(c.offset.count()) + " min");
        fakes.device.utcOffset = c.offset;
        ServerDate(c.date);
        EXPECT_EQ(Context()->ServerTime(), c.serverTime);
        // Set directly through SaveData, so the due date is tested without a share and its
        // picture.
        Save().SetLastRewardTime(c.lastGrant);
        EXPECT_EQ(Context()->IsDailyRewardAvailable(), c.due);
    }
}

}  // namespace
