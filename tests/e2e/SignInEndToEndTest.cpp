// The desktop's sign-in providers against the server's development issuer:
// the token comes from a worker thread, the server takes it and refuses a
// forged one; the failures the settings choose.
#include <thread>

#include "e2e/AccountSyncFixture.h"
#include "platform/signin/DevIssuerSignIn.h"

namespace {

using platform::ChooserAnswer;
using platform::DevIssuerSignIn;
using platform::SignInAnswer;
using platform::SignInOutcome;

// Answers every question at once with the answer the test set.
class ScriptedChooser final : public platform::AccountChooser {
public:
    // The answer is given before Choose returns. Each question leaves one entry in providers, so
    // its size shows whether a sign-in asked at all.
    void Choose(std::string provider, Callback answer) override {
        providers.push_back(std::move(provider));
        answer(next);
    }
    ChooserAnswer next{ChooserAnswer::Kind::Account, "mia@example.org"};
    std::vector<std::string> providers;
};

// Adds the sign-in provider in front of the account fixture: a scripted chooser names the account,
// DevIssuerSignIn fetches a token from the running server, and the test hands that token to the
// account manager, whose requests the same server then judges. Sign-ins are waited for with
// SignIn, while the manager's own requests need AnswerAll.
class SignInEndToEnd : public e2etest::AccountSync {
protected:
    // Uses base, so it is valid only once SetUp has the server's port.
    DevIssuerSignIn::Options Issuer() const {
        return {base + "/dev/token", {}, DevIssuerSignIn::Failure::None};
    }

    // The provider's answer, waited for; the id of the thread it came on.
    std::pair<SignInAnswer, std::thread::id> SignIn(DevIssuerSignIn& provider,
                                                    platform::SignInRequest request) {
        // The callback writes to these locals from another thread, so the function waits here for
        // the answer before it returns.
        std::mutex answerMutex;
        std::condition_variable answered;
        std::optional<std::pair<SignInAnswer, std::thread::id>> got;
        provider.SignIn(std::move(request), [&](SignInAnswer answer) {
            std::lock_guard lock(answerMutex);
            got.emplace(std::move(answer), std::this_thread::get_id());
            // Notifying with the lock held keeps the waiter from returning and destroying the
            // condition variable while it is still in use.
            answered.notify_all();
        });
        std::unique_lock lock(answerMutex);
        // The predicate also covers an answer that arrived before the wait began. After a timeout
        // the caller gets a default answer and an id that belongs to no thread.
        EXPECT_TRUE(answered.wait_for(lock, std::chrono::seconds(20), [&] { return got.has_value(); }));
        return got.value_or(std::pair{SignInAnswer{}, std::thread::id{}});
    }

    ScriptedChooser chooser;
};

TEST_P(SignInEndToEnd, TheIssuersTokenFromAWorkerThreadIsTheAccountsAndRegisteringTwiceKeepsItsId) {
    DevIssuerSignIn google("google", chooser, Issuer());
    const auto [answer, thread] = SignIn(google, {});
    ASSERT_EQ(answer.outcome, SignInOutcome::SignedIn) << answer.message;
    EXPECT_NE(thread, std::this_thread::get_id()) << "answered from the provider's own thread";
    EXPECT_EQ(chooser.providers, std::vector<std::string>{"google"});
    EXPECT_EQ(answer.account.email, "mia@example.org");
    EXPECT_EQ(answer.account.userId, DevIssuerSignIn::StableUserId("mia@example.org"));
    ASSERT_TRUE(google.CurrentAccount());

    account->SetIdToken(answer.account.idToken);
    std::vector<std::string> ids;
    // Needs no lock: replies are posted to the host's main-thread queue, so this runs on the
    // test's thread inside AnswerAll.
    account->OnUserInfoGet = [&ids](const std::string& id, const std::vector<std::string>&) {
        ids.push_back(id);
    };
    account->Initilize("mia@example.org.g", 1);
    // Two registrations and an info request racing them: one account.
    account->RegistUser("mia@example.org.g", 1);
    account->GetUserInfo();
    account->RegistUser("mia@example.org.g", 1);
    ASSERT_TRUE(AnswerAll());
    // With no ids the loop below would check nothing and pass.
    ASSERT_FALSE(ids.empty());
    for (const auto& id : ids) EXPECT_EQ(id, ids.front());

    // A silent sign-in of the same account (the next run) asks nobody.
    DevIssuerSignIn again("google", chooser, Issuer());
    // The provider object is new, so it holds no account from the first sign-in; the request names
    // the account and passes false for asking. The chooser's count must stay at the 1 left by the
    // first sign-in.
    const auto [silent, silentThread] = SignIn(again, {false, "mia@example.org"});
    ASSERT_EQ(silent.outcome, SignInOutcome::SignedIn);
    EXPECT_EQ(chooser.providers.size(), 1u);
    account->SetIdToken(silent.account.idToken);
    // The earlier ids are dropped so that the last check sees this one request: exactly one
    // answer, with the id the manager already holds.
    ids.clear();
    account->GetUserInfo();
    ASSERT_TRUE(AnswerAll());
    EXPECT_EQ(ids, std::vector<std::string>{account->UserID()});
}

TEST_P(SignInEndToEnd, AForgedTokenIsRefusedAndTheUserIsTold) {
    DevIssuerSignIn google("google", chooser, Issuer());
    auto token = SignIn(google, {}).first.account.idToken;
    // Stops on an empty token from a failed sign-in, since back() on an empty string is undefined.
    ASSERT_GT(token.size(), 10u);
    // Another signature: the last character of the signature changed.
    token.back() = token.back() == 'A' ? 'B' : 'A';
    account->SetIdToken(token);
    account->Initilize("mia@example.org.g", 1);
    // Must exist before AnswerAll, because the warning is logged while the replies are handled.
    engine::LogCapture log;
    account->RegistUser("mia@example.org.g", 1);
    account->GetUserInfo();
    ASSERT_TRUE(AnswerAll());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Status Code: 401"));
    EXPECT_FALSE(account->HaveUserID());
    // Registration and info request both go out with the forged token, yet the list must hold
    // exactly one message: the user is told once, not once per refusal.
    EXPECT_EQ(TakeAlerts(),
              std::vector<std::string>{"The server did not accept your sign-in. Please sign in again."});
}

// Each row sets the failure in one place, the provider's options, the chooser or the issuer's
// address, and leaves the other two working. A cancel must look the same whether it comes from the
// options or the chooser: Cancelled with status 0.
TEST_P(SignInEndToEnd, FailuresEndTheSignInWithoutAToken) {
    struct Case {
        const char* what;
        DevIssuerSignIn::Failure failure;
        ChooserAnswer::Kind chosen;
        bool reachable;
        SignInOutcome outcome;
        int status;
    };
    using F = DevIssuerSignIn::Failure;
    using K = ChooserAnswer::Kind;
    for (const Case& c : {
             Case{"signin_failure=error", F::Error, K::Account, true, SignInOutcome::Failed, 8},
             Case{"signin_failure=cancel", F::Cancel, K::Account, true, SignInOutcome::Cancelled, 0},
             Case{"the user cancels", F::None, K::Cancel, true, SignInOutcome::Cancelled, 0},
             Case{"the sheet fails", F::None, K::Fail, true, SignInOutcome::Failed, 8},
             Case{"no issuer there", F::None, K::Account, false, SignInOutcome::Failed, 7},
         }) {
        SCOPED_TRACE(c.what);
        auto options = Issuer();
        options.failure = c.failure;
        // Nothing normally listens on loopback port 1, so the connection is refused at once and
        // the case need not wait for a timeout.
        if (!c.reachable) options.tokenUri = "http://127.0.0.1:1/dev/token";
        chooser.next = {c.chosen, "mia@example.org"};
        // A new provider for each row, so the check for no current account cannot be affected by
        // an earlier row.
        DevIssuerSignIn google("google", chooser, options);
        const auto answer = SignIn(google, {}).first;
        EXPECT_EQ(answer.outcome, c.outcome);
        EXPECT_EQ(answer.status, c.status);
        EXPECT_TRUE(answer.account.idToken.empty());
        EXPECT_FALSE(google.CurrentAccount());
    }
    // A silent sign-in without an account to sign in.
    DevIssuerSignIn google("google", chooser, Issuer());
    // The last row left the chooser answering with an account. A silent sign-in that wrongly asked
    // would therefore be given one, and the expected status would not come.
    EXPECT_EQ(SignIn(google, {false, ""}).first.status, DevIssuerSignIn::kStatusSignInRequired);
}

TEST_P(SignInEndToEnd, AppleSignsInByUserIdAndFacebookAnswersTheGraphFromItsAccount) {
    DevIssuerSignIn apple("apple", chooser, Issuer());
    const auto signedIn = SignIn(apple, {}).first;
    ASSERT_EQ(signedIn.outcome, SignInOutcome::SignedIn) << signedIn.message;
    const std::string id = DevIssuerSignIn::StableUserId("mia@example.org");
    EXPECT_EQ(signedIn.account.userId, id);
    account->SetIdToken(signedIn.account.idToken);
    // The key is built from the user id, where the Google tests build it from the email.
    account->Initilize(id + ".app", 3);
    account->RegistUser(id + ".app", 3);
    account->OnUserInfoGet = [](const std::string&, const std::vector<std::string>&) {};
    ASSERT_TRUE(AnswerAll());
    EXPECT_TRUE(account->HaveUserID()) << "the server takes the token's user id as the key";

    DevIssuerSignIn facebook("facebook", chooser, Issuer());
    // The profile is answered from the signed-in account, so this has to succeed before Profile is
    // called.
    ASSERT_EQ(SignIn(facebook, {}).first.outcome, SignInOutcome::SignedIn);
    std::mutex m;
    std::condition_variable done;
    std::optional<platform::ProfileAnswer> profile;
    facebook.Profile("/me?fields=id,name,email", [&](platform::ProfileAnswer answer) {
        std::lock_guard lock(m);
        profile = std::move(answer);
        done.notify_all();
    });
    // Held to the end of the test, so the reads of profile below are also under the lock.
    std::unique_lock lock(m);
    // Fatal on a timeout, because the lines below dereference profile.
    ASSERT_TRUE(done.wait_for(lock, std::chrono::seconds(20), [&] { return profile.has_value(); }));
    EXPECT_EQ(profile->fields.at("email"), "mia@example.org");
    EXPECT_EQ(profile->fields.at("id"), id);
}

// The fixture takes any backend as its parameter; only SQLite is listed here, so each test runs
// once.
INSTANTIATE_TEST_SUITE_P(Backends, SignInEndToEnd, testing::Values(servertest::Backend::Sqlite),
                         servertest::BackendName);

}  // namespace
