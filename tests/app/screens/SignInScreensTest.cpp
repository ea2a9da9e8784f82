// The first run (agreement, sign-in, title), the sign-in providers and the
// account flow they start, the cloud-save choice and the daily-reward popup:
// the app over fake services whose sign-in answers come from other threads
// and whose server is the test.
#include <gtest/gtest.h>

#include "app/core/AppFixture.h"
#include "app/online/SocialLogin.h"
#include "app/persistence/SaveData.h"
#include "app/styledb/StringFormat.h"
#include "codec/Base64.h"
#include "engine/runtime/Logger.h"
#include "engine/ui/Text.h"
#include "support/FakeSignIn.h"

namespace {

using engine::LogCapture;
using engine::LogLevel;
using platform::SignInOutcome;
using vestiqora::PID;
using vestiqora::StyleDB;

// The title canvas with every panel the title, agreement, sign-in and
// cloud-save screens switch, and the daily-reward panel.
const char* kSignInScene = R"({"objects": [
  {"name": "GameContext",
   "components": [{"type": "GameContext",
     "titleCanvas": "GameContext/TitleCanvas", "inGameCanvas": "GameContext/InGameCanvas",
     "titlePanel": "GameContext/TitleCanvas/TitlePanel",
     "saveLoadSceneButton": "GameContext/TitleCanvas/TitlePanel/SaveLoadButton",
     "loginPanel": "GameContext/TitleCanvas/LoginPanel",
     "AgreementText": "GameContext/TitleCanvas/LoginPanel/Terms Panel/AgreementText",
     "saveLoadPanel": "GameContext/TitleCanvas/SaveLoadPanel",
     "dailyRewardPopUp": "GameContext/InGameCanvas/DailyRewardPopUp"}],
   "children": [
     {"name": "TitleCanvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "TitlePanel", "children": [
           {"name": "Version", "components": [{"type": "Text"}]},
           {"name": "Login", "children": [{"name": "Label", "components": [{"type": "Text", "text": "LOGIN"}]}]},
           {"name": "SaveLoadButton", "active": false}]},
        {"name": "LoginPanel", "active": false, "children": [
           {"name": "Login Panel", "active": false,
            "children": [{"name": "Notify Text", "components": [{"type": "Text"}]}]},
           {"name": "Guide Panel", "active": false},
           {"name": "Terms Panel", "active": false,
            "children": [{"name": "AgreementText", "components": [{"type": "Text"}]}]}]},
        {"name": "SaveLoadPanel", "active": false}]},
     {"name": "InGameCanvas", "active": false, "components": [{"type": "Canvas"}], "children": [
        {"name": "DailyRewardPopUp", "active": false}]}]}]})";

// Fixture that plays the user, the sign-in providers and the server. http.sent holds the requests
// in sending order, so a test notes its size and later looks only at what followed. The provider
// fakes keep their asks the same way, and an answer is given by index.
class SignInScreens : public testsupport::AppFixture {
protected:
    // Scene and services must be in place before StartApp, so they are set here and not in the
    // tests. The network counts as reachable by default; the offline case overrides this before
    // its own start.
    SignInScreens() {
        content.Write("Scenes/MainScene.json", kSignInScene);
        services.signIn = &signIn.services;
        fakes.reachability.reachability = platform::Reachability::ReachableViaLocalAreaNetwork;
    }

    // A first run: no account on the device.
    void StartFirstRun() {
        // The account record has to go before the start, since the app decides between first run
        // and returning user from what it finds then.
        saveGames.Delete(kAccountFile);
        StartApp();
    }
    // Handles the message at once, then runs one frame so that work put off to the next frame is
    // done before the test looks.
    void Send(const std::string& message) {
        Context()->HandleUIMessage(message);
        host->RunFrame();
    }
    // The key is only queued, and the frame that follows reads it from the input. Unlike Send,
    // this goes through the real input path.
    void Back() {
        host->GetInput().QueueBackKeyRelease();
        host->RunFrame();
    }
    // The path is relative to the GameContext object and must exist, as the result of Find is used
    // unchecked. The flag read is the object's own: a panel can count as shown while a parent is
    // inactive.
    bool Shown(const std::string& path) const { return ContextObject().Find(path)->ActiveSelf(); }
    std::string TextOf(const std::string& path) const {
        return ContextObject().Find(path)->GetComponent<engine::Text>()->GetText();
    }
    vestiqora::SaveData& Save() const { return *Context()->save; }

    // The packet ids of the requests sent from index first on.
    std::vector<PID> Sent(std::size_t first = 0) const {
        // With three requests already sent, Sent(3) lists the fourth onwards. An index at or past
        // the end gives an empty list, which is how a test shows that nothing went out.
        std::vector<PID> pids;
        for (std::size_t i = first; i < http.sent.size(); ++i)
            pids.push_back(static_cast<PID>(http.sent[i].request.tag));
        return pids;
    }
    // An index that was never sent throws through at(). A body that does not decode becomes an
    // empty string, so a search in it fails as a plain expectation.
    std::string SentJson(std::size_t index) const {
        std::string error;
        return vestiqora::codec::DecodeBase64(http.sent.at(index).request.body, error).value_or("");
    }
    // Answers every request still open from index first on, by its packet id.
    void ReplyAll(std::size_t first, const std::string& userID) {
        // Answers come in sending order and the closing frame lets the app react. Requests sent in
        // that frame stay open, so a test that wants those answered too calls this a second time.
        for (std::size_t i = first; i < http.sent.size(); ++i) {
            // Skipping answered requests is what lets a test pass index 0 twice without answering
            // the same request again.
            if (http.sent[i].answered) continue;
            std::string reply;
            switch (static_cast<PID>(http.sent[i].request.tag)) {
                case PID::USERINFO_REGIST:
                    reply = R"({"status":"ok","data":""})";
                    break;
                case PID::USERINFO_GET:
                    // The user id is spliced into the JSON unescaped, so it must not hold quotes
                    // or backslashes. "u1" gives "userid":"u1". The item "gift" is there to tell
                    // whether the record's item list was taken over.
                    reply = R"({"status":"ok","data":{"userid":")" + userID +
                            R"(","itemlist":{"items":["gift"]},"platformid":1}})";
                    break;
                // The time reply carries its fields at the top level, without the status and data
                // wrapper of the other replies.
                case PID::USER_TIME_GET:
                    reply = R"({"date":"2024-05-10T03:00:00Z","weeknum":19,"phase":5})";
                    break;
                default:
                    reply = R"({"status":"ok","data":""})";
            }
            // Replies travel as Base64, like the request bodies that SentJson decodes.
            http.Answer(i, 200, vestiqora::codec::EncodeBase64(reply));
        }
        host->RunFrame();
    }
    // Through the agreement to the sign-in screen.
    void AgreeAndOpenSignIn() {
        // A failed ASSERT in a helper ends the helper and not the test, so the expectations after
        // a call still run and may fail as well.
        StartFirstRun();
        ASSERT_EQ(CurrentScreen(), "UserAgree");
        Send("UserAgreeOK");
        ASSERT_EQ(CurrentScreen(), "Login");
    }
    // A Google sign-in of email from the sign-in screen, answered.
    void SignInWithGoogle(const std::string& email) {
        // Right after AgreeAndOpenSignIn the screen is open already; from the title it has to be
        // opened first. The check lets tests call this in both places.
        if (CurrentScreen() != "Login") Send("Login");
        ASSERT_EQ(CurrentScreen(), "Login");
        Send("GoogleLogin");
        // Pressing the provider's button returns to the title at once, before the provider has
        // answered.
        ASSERT_EQ(CurrentScreen(), "Title");
        signIn.google.SignedIn(signIn.google.asked.size() - 1, email, "token-" + email);
        host->RunFrame();
    }

    testsupport::FakeSignIn signIn;
};

// Title, agreement (terms, the back key), title again, sign-in screen.
TEST_F(SignInScreens, TheFirstRunGoesFromTheTitleThroughTheAgreementWithTheBackKeyOnEachScreen) {
    StartFirstRun();
    // The flag is still set while the agreement is open; accepting or refusing is what clears it.
    EXPECT_TRUE(Save().IsFirstLogin());
    EXPECT_EQ(CurrentScreen(), "UserAgree") << "the title's first frame opens the agreement";
    EXPECT_TRUE(Shown("TitleCanvas/LoginPanel"));
    EXPECT_TRUE(Shown("TitleCanvas/LoginPanel/Guide Panel"));
    EXPECT_FALSE(Shown("TitleCanvas/LoginPanel/Login Panel"));
    EXPECT_EQ(TextOf("TitleCanvas/LoginPanel/Terms Panel/AgreementText"), StyleDB::GetStringByIndex(24));

    // The back key with the terms open closes the terms only.
    Send("UserTermsShow");
    EXPECT_TRUE(Shown("TitleCanvas/LoginPanel/Terms Panel"));
    Back();
    EXPECT_EQ(CurrentScreen(), "UserAgree");
    EXPECT_FALSE(Shown("TitleCanvas/LoginPanel/Terms Panel"));
    // A second back refuses the agreement.
    Back();
    EXPECT_EQ(CurrentScreen(), "Title");
    // Refusing ends the first run without agreeing. The two flags are separate: the first stops
    // the title from opening the agreement by itself, the second makes "Login" ask for it again.
    EXPECT_FALSE(Save().IsFirstLogin());
    EXPECT_FALSE(Save().UserAgree());
    EXPECT_FALSE(Shown("TitleCanvas/LoginPanel"));
    // The agreement was opened by a frame of the title, so further frames have to pass before it
    // is clear that it does not come back.
    host->RunFrames(2);
    EXPECT_EQ(CurrentScreen(), "Title") << "the title stays";

    // "Login" on the title opens the agreement again; this time it is accepted.
    Send("Login");
    EXPECT_EQ(CurrentScreen(), "UserAgree");
    Send("UserAgreeOK");
    EXPECT_EQ(CurrentScreen(), "Login");
    EXPECT_TRUE(Save().UserAgree());
    EXPECT_TRUE(Shown("TitleCanvas/LoginPanel/Login Panel"));
    EXPECT_EQ(TextOf("TitleCanvas/LoginPanel/Login Panel/Notify Text"), StyleDB::GetStringByIndex(48));
    // The back key on the sign-in screen goes back to the title; "Login"
    // now opens the sign-in screen straight away.
    Back();
    EXPECT_EQ(CurrentScreen(), "Title");
    EXPECT_FALSE(Shown("TitleCanvas/LoginPanel"));
    Send("Login");
    EXPECT_EQ(CurrentScreen(), "Login");
    EXPECT_TRUE(http.sent.empty()) << "nothing goes to the server before a sign-in";
    // Both answers were kept.
    auto stored = vestiqora::AccountInfo::Decode(saveGames.LoadRecord(kAccountFile).bytes);
    // Decoded from the stored bytes and not taken from Save(), which proves that the flags were
    // written and will be there for the next start.
    ASSERT_TRUE(stored);
    EXPECT_FALSE(stored->IsFirstLogin);
    EXPECT_TRUE(stored->IsUserAgreed);
}

// A first sign-in registers the key; the server's record and day follow.
TEST_F(SignInScreens, AFirstSignInRegistersAndFetchesTheRecordAndTheServersDay) {
    AgreeAndOpenSignIn();
    // Starts after the agreement, so the lines found below come from the sign-in itself.
    LogCapture log;
    SignInWithGoogle("mia@example.org");
    EXPECT_TRUE(log.Contains("Calling SignIn"));
    EXPECT_TRUE(log.Contains("Welcome: mia@example.org!"));
    EXPECT_TRUE(log.Contains("OnLogin Complete With Google mia@example.org"));
    EXPECT_TRUE(log.Contains("user regist with : mia@example.org.g"));
    EXPECT_EQ(Save().UserEmail(), "mia@example.org.g");
    EXPECT_EQ(Save().LoginAccountType(), 1);
    // No reply has been given yet, so the record and the day are asked for without waiting for the
    // registration's answer.
    EXPECT_EQ(Sent(), (std::vector{PID::USERINFO_REGIST, PID::USERINFO_GET, PID::USER_TIME_GET}));
    for (const auto& sent : http.sent)
        EXPECT_EQ(sent.Header("Authorization"), "Bearer token-mia@example.org");
    EXPECT_NE(SentJson(0).find(R"("userkey":"mia@example.org.g")"), std::string::npos);
    // The cloud-save button depends on the sign-in and not on the record, which is still on its
    // way here.
    EXPECT_TRUE(Shown("TitleCanvas/TitlePanel/SaveLoadButton"));

    ReplyAll(0, "u1");  // the registration's "ok" asks for the record again
    // The first three requests hold indexes 0 to 2, so the list from 3 shows exactly what the
    // replies set off: one more fetch of the record and no second registration.
    EXPECT_EQ(Sent(3), std::vector{PID::USERINFO_GET});
    ReplyAll(3, "u1");
    EXPECT_EQ(Save().UserID(), "u1");
    EXPECT_TRUE(Save().IsPurchasedItem("gift"));
    EXPECT_EQ(TextOf("TitleCanvas/TitlePanel/Login/Label"),
              vestiqora::FormatString(StyleDB::GetStringByIndex(21), {"u1"}));
    // The day comes from the date in the reply to USER_TIME_GET; until such a reply the time is
    // kNoServerTime.
    EXPECT_NE(Context()->ServerTime(), vestiqora::GameContext::kNoServerTime);
    EXPECT_TRUE(Context()->IsDailyRewardAvailable()) << "a new account's first share pays";
}

TEST_F(SignInScreens, ASecondSignInWithTheSameKeyDoesNotRegisterAgain) {
    AgreeAndOpenSignIn();
    SignInWithGoogle("mia@example.org");
    // The first call answers the three requests of the sign-in, the second the record fetch that
    // the registration's "ok" sets off. With nothing left open, the size taken next marks where
    // the second sign-in begins.
    ReplyAll(0, "u1");
    ReplyAll(0, "u1");
    const auto before = http.sent.size();
    // Opening the sign-in screen signs the provider of this run's sign-in out.
    Send("Login");
    // Exactly one sign-out: opening the same screen during the agreement did not count, as nobody
    // had signed in by then.
    EXPECT_EQ(signIn.google.signOuts, 1);
    // The capture must start here, because the first sign-in did log a registration.
    LogCapture log;
    SignInWithGoogle("mia@example.org");
    EXPECT_FALSE(log.Contains("user regist with"));
    EXPECT_EQ(Sent(before), (std::vector{PID::USERINFO_GET, PID::USER_TIME_GET}));
    // The new requests are still unanswered, so this is the id from before. The same key keeps it,
    // whereas a different key clears it.
    EXPECT_EQ(Save().UserID(), "u1");
    EXPECT_TRUE(Shown("TitleCanvas/TitlePanel/SaveLoadButton"));
}

// The old account's user id is gone before the new account's reply, so a
// cloud save in between cannot write into the old account.
TEST_F(SignInScreens, AnAccountSwitchForgetsTheOldUserIdBeforeTheNewReply) {
    AgreeAndOpenSignIn();
    SignInWithGoogle("mia@example.org");
    ReplyAll(0, "u1");
    ReplyAll(0, "u1");
    ASSERT_EQ(Save().UserID(), "u1");
    // Coins are set between the two accounts to tell device data, which survives the switch, from
    // account data, which does not.
    Save().SetCoin(120);
    SignInWithGoogle("eve@example.org");
    EXPECT_EQ(Save().UserEmail(), "eve@example.org.g");
    EXPECT_EQ(Save().UserID(), "");
    // The id is held in the save data and in the account object. Both have to be emptied, or a
    // request built from either could still name "u1".
    EXPECT_EQ(Account().UserID(), "");
    EXPECT_FALSE(Save().IsPurchasedItem("gift")) << "the old account's offers stay with it";
    EXPECT_EQ(Save().Coin(), 120) << "the device's coins stay on the device";
    const auto before = http.sent.size();
    // Called directly, past the question of the cloud-save screen, to hit the moment between the
    // switch and the new record.
    Account().SendSaveData();
    EXPECT_NE(SentJson(before).find(R"("userid":"")"), std::string::npos) << SentJson(before);
    EXPECT_EQ(http.sent[before].Header("Authorization"), "Bearer token-eve@example.org");
}

// A provider that gives no e-mail (or no user id) signs nobody in.
TEST_F(SignInScreens, AnEmptyAccountIdFromAnyProviderIsRefused) {
    struct Case {
        const char* button;
        testsupport::FakeSignInProvider* provider;
    };
    AgreeAndOpenSignIn();
    for (const Case& c : {Case{"GoogleLogin", &signIn.google}, Case{"FacebookLogin", &signIn.facebook},
                          Case{"AppleGameCenterLogin", &signIn.apple}}) {
        SCOPED_TRACE(c.button);
        // The previous round's button press led back to the title, so the sign-in screen has to be
        // opened anew.
        Send("Login");
        Send(c.button);
        platform::SignInAnswer answer;
        // The provider reports success and hands over a token, but the account's e-mail and id
        // stay empty. A token alone must not be enough to sign somebody in.
        answer.outcome = SignInOutcome::SignedIn;
        answer.account.idToken = "token";
        // Facebook's e-mail comes from a separate profile lookup, so that is emptied too. Its id
        // "1" is filled in and must not stand in for the missing e-mail.
        signIn.facebook.profile = {{"id", "1"}, {"name", "Mia"}, {"email", ""}};
        LogCapture log;
        c.provider->Answer(c.provider->asked.size() - 1, answer);
        // More than one frame, because Facebook's answer is followed by the profile lookup before
        // the result is known.
        host->RunFrames(3);
        EXPECT_TRUE(log.Contains(LogLevel::Warning, "gave no account id; nobody is signed in"));
        EXPECT_EQ(Save().UserEmail(), "");
        EXPECT_EQ(Save().LoginAccountType(), 0);
        EXPECT_TRUE(http.sent.empty());
        EXPECT_EQ(vestiqora::SocialLogin::Instance()->EMail(), "");
    }
}

// Keys and provider names of each provider, and Apple's own account type.
TEST_F(SignInScreens, EachProviderFormsItsKeyAndAccountType) {
    struct Case {
        const char* button;
        testsupport::FakeSignInProvider* provider;
        const char* key;
        const char* method;
        int32_t accountType;
        const char* log;
    };
    AgreeAndOpenSignIn();
    // Read by the Facebook round alone; the other two take the account from the provider's answer.
    signIn.facebook.profile = {{"id", "77"}, {"name", "Mia"}, {"email", "mia@example.org"}};
    for (const Case& c :
         {Case{"GoogleLogin", &signIn.google, "mia@example.org.g", "google", 1,
               "OnLogin Complete With Google "},
          Case{"FacebookLogin", &signIn.facebook, "mia@example.org.fb", "fb", 2, "OnLogin Complete With FB "},
          Case{"AppleGameCenterLogin", &signIn.apple, "id-mia@example.org.app", "applegamecenter", 3,
               "OnLogin Complete With AppleGameCenter "}}) {
        SCOPED_TRACE(c.button);
        Send("Login");
        Send(c.button);
        LogCapture log;
        c.provider->SignedIn(c.provider->asked.size() - 1, "mia@example.org", "token");
        host->RunFrames(3);
        EXPECT_TRUE(log.Contains(c.log));
        EXPECT_EQ(vestiqora::SocialLogin::Instance()->EMail(), c.key);
        EXPECT_EQ(vestiqora::SocialLogin::Instance()->LoginMethod(), c.method);
        EXPECT_EQ(Save().UserEmail(), c.key);
        EXPECT_EQ(Save().LoginAccountType(), c.accountType);
        EXPECT_FALSE(Save().IsOfflineMode()) << "the next start fetches the account";
    }
    // A single entry after three rounds: the profile is fetched once, for Facebook, and with just
    // the three fields named here.
    EXPECT_EQ(signIn.facebook.profilePaths, std::vector<std::string>{"/me?fields=id,name,email"});
    EXPECT_EQ(signIn.attribution.appId, "com.example.styling");
    EXPECT_EQ(signIn.attribution.callbackObject, "GameContext");
}

TEST_F(SignInScreens, FailedSignInsAreLoggedOnlyAndChangeNothing) {
    struct Case {
        const char* button;
        testsupport::FakeSignInProvider* provider;
        SignInOutcome outcome;
        int status;
        const char* log;
    };
    AgreeAndOpenSignIn();
    // A failed Google sign-in is logged in two ways. A status other than zero is printed, so 8
    // gives "Got Error: 8 broken"; with status 0 the line for an unexpected exception is used.
    // Apple's line leaves the status out.
    for (const Case& c :
         {Case{"GoogleLogin", &signIn.google, SignInOutcome::Failed, 8, "Got Error: 8 broken"},
          Case{"GoogleLogin", &signIn.google, SignInOutcome::Failed, 0, "Got Unexpected Exception?!?broken"},
          Case{"GoogleLogin", &signIn.google, SignInOutcome::Cancelled, 0, "Canceled"},
          Case{"FacebookLogin", &signIn.facebook, SignInOutcome::Cancelled, 0, "User cancelled login"},
          Case{"AppleGameCenterLogin", &signIn.apple, SignInOutcome::Failed, 1, "Errors occurred: broken"}}) {
        SCOPED_TRACE(c.log);
        Send("Login");
        Send(c.button);
        LogCapture log;
        // The last braces are an empty account, as a failed or cancelled sign-in has none to give.
        c.provider->Answer(c.provider->asked.size() - 1, {c.outcome, c.status, "broken", {}});
        host->RunFrames(2);
        EXPECT_TRUE(log.Contains(c.log));
        EXPECT_EQ(Save().UserEmail(), "");
        EXPECT_TRUE(http.sent.empty());
        EXPECT_TRUE(fakes.alert.shows.empty());
        EXPECT_EQ(CurrentScreen(), "Title");
    }
    EXPECT_TRUE(signIn.facebook.profilePaths.empty()) << "a cancelled login asks the Graph API nothing";
}

// An answer twice, or one to a sign-in given up since, is handled once or not at all.
TEST_F(SignInScreens, ALateOrRepeatedProviderAnswerIsIgnored) {
    AgreeAndOpenSignIn();
    Send("GoogleLogin");
    // The user opens the sign-in screen again and starts another sign-in.
    Send("Login");
    Send("GoogleLogin");
    // Ask 0 is the one given up and ask 1 is current. Both are still open, so the fake can answer
    // either.
    ASSERT_EQ(signIn.google.asked.size(), 2u);
    LogCapture log;
    // All three answers arrive before a frame runs: the current one, its repeat, then the late
    // one. The app must tell them apart by the ask they belong to, since taking the last to arrive
    // would sign in mia.
    signIn.google.SignedIn(1, "eve@example.org", "token-eve");
    signIn.google.SignedIn(1, "eve@example.org", "token-eve");
    signIn.google.SignedIn(0, "mia@example.org", "token-mia");  // late
    host->RunFrames(2);
    EXPECT_TRUE(
        log.Contains(LogLevel::Warning, "Google answered a sign-in twice; the second answer is ignored"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning,
                             "Google answered a sign-in that was given up; the answer is ignored"));
    EXPECT_EQ(Save().UserEmail(), "eve@example.org.g");
    // One registration and one pair of fetches, so a single answer was acted on.
    EXPECT_EQ(Sent(), (std::vector{PID::USERINFO_REGIST, PID::USERINFO_GET, PID::USER_TIME_GET}));
    for (const auto& sent : http.sent) EXPECT_EQ(sent.Header("Authorization"), "Bearer token-eve");
}

// The next start signs the stored account in again for its token, then
// fetches the record and the server's day; offline it fetches nothing.
TEST_F(SignInScreens, AStartWithAStoredAccountSignsInSilentlyThenFetches) {
    for (const bool online : {true, false}) {
        SCOPED_TRACE(online ? "online" : "offline");
        // The record holds the flags and the account type, here 1 for Google, while the key is
        // kept in the preferences. A silent sign-in needs both: the type picks the provider and
        // the key gives the account.
        vestiqora::AccountInfo stored;
        stored.IsFirstLogin = false;
        stored.IsUserAgreed = true;
        stored.loginAccountType = 1;
        saveGames.StoreRecord(kAccountFile, stored.Encode());
        preferences.values["UserEMail"] = std::string("mia@example.org.g");
        fakes.reachability.reachability = online ? platform::Reachability::ReachableViaLocalAreaNetwork
                                                 : platform::Reachability::NotReachable;
        // The fakes outlive the app, so the second round would otherwise still see the requests
        // and asks of the first.
        http.sent.clear();
        signIn.google.asked.clear();
        // The running app has to be gone before the next start, which then reads the stored
        // account afresh.
        host.reset();
        StartApp();
        if (!online) {
            EXPECT_TRUE(signIn.google.asked.empty());
            EXPECT_TRUE(http.sent.empty());
            continue;
        }
        ASSERT_EQ(signIn.google.asked.size(), 1u);
        EXPECT_FALSE(signIn.google.asked[0].request.interactive);
        EXPECT_EQ(signIn.google.asked[0].request.loginHint, "mia@example.org");
        EXPECT_TRUE(http.sent.empty()) << "nothing goes out without a token";
        signIn.google.SignedIn(0, "mia@example.org", "token-again");
        host->RunFrame();
        // The key is known from the last run, so no registration is sent.
        EXPECT_EQ(Sent(), (std::vector{PID::USERINFO_GET, PID::USER_TIME_GET}));
        EXPECT_EQ(http.sent[0].Header("Authorization"), "Bearer token-again");
        ReplyAll(0, "u9");
        EXPECT_EQ(Save().UserID(), "u9");
    }
}

// A refused token (expired or forged) tells the user once; a refused cloud
// action always.
TEST_F(SignInScreens, ARefusedTokenShowsANotice) {
    AgreeAndOpenSignIn();
    SignInWithGoogle("mia@example.org");
    // Registration, record and day are all refused before a frame runs, and the three refusals
    // must add up to one notice.
    for (std::size_t i = 0; i < http.sent.size(); ++i) http.Answer(i, 401, "", "Unauthorized");
    host->RunFrame();
    ASSERT_EQ(fakes.alert.shows.size(), 1u);
    EXPECT_EQ(fakes.alert.shows[0].message, StyleDB::GetStringByIndex(64));
    EXPECT_EQ(Save().UserID(), "");
}

TEST_F(SignInScreens, TheCloudSaveChoiceAsksFirst) {
    struct Case {
        const char* message;
        int32_t question;
        const char* caption;
        std::vector<PID> sent;
    };
    AgreeAndOpenSignIn();
    Send("LoginClose");
    // An empty list stands for a cancelled question. The rounds run on one app, so each has to end
    // on the title for the next to begin there.
    for (const Case& c :
         {Case{"SendSaveData", 54, "CANCEL", {}}, Case{"SendSaveData", 54, "OK", {PID::USER_SAVEDATA_SET}},
          Case{"RecvSaveData", 55, "CANCEL", {}}, Case{"RecvSaveData", 55, "OK", {PID::USER_SAVEDATA_GET}}}) {
        SCOPED_TRACE(std::string(c.message) + " " + c.caption);
        Send("SaveLoadButton");
        ASSERT_EQ(CurrentScreen(), "SaveDataScene");
        EXPECT_TRUE(Shown("TitleCanvas/SaveLoadPanel"));
        Back();
        EXPECT_EQ(CurrentScreen(), "SaveDataScene") << "the back key is not handled here";
        const auto before = http.sent.size();
        Send(c.message);
        ASSERT_FALSE(fakes.alert.shows.empty());
        EXPECT_EQ(fakes.alert.shows.back().message, StyleDB::GetStringByIndex(c.question));
        EXPECT_EQ(fakes.alert.shows.back().captions, (std::vector<std::string>{"OK", "CANCEL"}));
        fakes.alert.Answer(c.caption);
        // The dialog's answer takes effect in the next frame, so nothing can be checked before it.
        host->RunFrame();
        EXPECT_EQ(Sent(before), c.sent);
        // After "OK" the screen closes as soon as the request is out, without waiting for the
        // reply. A cancelled question leaves the user on the choice.
        EXPECT_EQ(CurrentScreen(), c.sent.empty() ? "SaveDataScene" : "Title");
        if (CurrentScreen() == "SaveDataScene") Send("close");
        EXPECT_EQ(CurrentScreen(), "Title");
        EXPECT_FALSE(Shown("TitleCanvas/SaveLoadPanel"));
    }
}

TEST_F(SignInScreens, TheDailyRewardPopupShowsItsPanelUntilClosedOrBack) {
    AgreeAndOpenSignIn();
    for (const char* leave : {"Close", "BackButton"}) {
        // The state is set directly, so the popup needs neither a share nor a server day. The
        // second round opens it from Play, where the first one ended.
        Context()->SetState(vestiqora::UIState::DailyRewardPopup);
        EXPECT_TRUE(Shown("InGameCanvas/DailyRewardPopUp"));
        // A message the popup does not know must leave it open.
        Send("Other");
        EXPECT_EQ(CurrentScreen(), "DailyRewardPopup");
        Send(leave);
        EXPECT_EQ(CurrentScreen(), "Play");
        EXPECT_FALSE(Shown("InGameCanvas/DailyRewardPopUp"));
    }
}

}  // namespace
