/*
 * Signs a user in by asking a token issuer over HTTP for an id token, on one worker thread that
 * runs queued jobs in order. Init, SignIn and Profile only queue work or open the chooser, so
 * their answers come later, on that thread. An interactive sign-in goes through the account
 * chooser first; a silent one is queued directly with the login hint. RequestToken does the
 * blocking transfer, and Remember keeps the account of a success for CurrentAccount and Profile.
 * The mutex guards the queue, the stop flag and that account.
 */
#include "platform/signin/DevIssuerSignIn.h"

#include <curl/curl.h>

#include <cstdint>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "codec/Json.h"
#include "platform/http/CurlGlobal.h"
#include "platform/http/HttpUrl.h"

namespace platform {
namespace {

// libcurl may deliver the body in several pieces, so each is appended; returning anything but the
// full size would abort the transfer.
std::size_t AppendBody(char* data, std::size_t size, std::size_t count, void* target) {
    static_cast<std::string*>(target)->append(data, size * count);
    return size * count;
}

SignInAnswer Failed(int status, std::string message) {
    SignInAnswer answer;
    answer.outcome = SignInOutcome::Failed;
    answer.status = status;
    answer.message = std::move(message);
    return answer;
}

std::string Text(const nlohmann::json& doc, const char* name) {
    return doc.is_object() && doc.contains(name) && doc[name].is_string() ? doc[name].get<std::string>()
                                                                          : std::string();
}

}  // namespace

DevIssuerSignIn::DevIssuerSignIn(std::string providerName, AccountChooser& accountChooser, Options settings)
    : provider(std::move(providerName)), chooser(accountChooser), options(std::move(settings)) {
    CurlGlobalInit();
    // The worker starts last: Run reads the queue and the options at once, and its jobs need
    // libcurl initialised.
    worker = std::thread([this] { Run(); });
}

// Queued jobs are dropped and their answers never come. A job already running is waited for, so a
// transfer under way can hold this up until it ends or times out.
DevIssuerSignIn::~DevIssuerSignIn() {
    {
        std::lock_guard lock(mutex);
        stopping = true;
        jobs.clear();
    }
    wake.notify_all();
    worker.join();
}

// nullopt marks an unknown word, which differs from Failure::None for "none" or no text.
std::optional<DevIssuerSignIn::Failure> DevIssuerSignIn::ParseFailure(std::string_view text) {
    if (text.empty() || text == "none") return Failure::None;
    if (text == "error") return Failure::Error;
    if (text == "cancel") return Failure::Cancel;
    return std::nullopt;
}

// FNV-1a: the same e-mail gives the same id on every machine and run.
std::string DevIssuerSignIn::StableUserId(std::string_view email) {
    std::uint64_t hash = 14695981039346656037ull;
    for (const unsigned char c : email) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    // Six digits, a dot and 16 hex digits make 23 characters. An empty e-mail leaves the hash at
    // its start value, which gives "000037.cbf29ce484222325".
    char text[32];
    std::snprintf(text, sizeof text, "000%03u.%016llx", static_cast<unsigned>(hash % 1000),
                  static_cast<unsigned long long>(hash));
    return text;
}

bool DevIssuerSignIn::UsableIssuer() const {
    const auto url = ParseHttpUrl(options.tokenUri);
    return url && (url->scheme == "https" || IsLoopbackHost(url->host));
}

void DevIssuerSignIn::Init(std::function<void(bool initialised)> done) {
    Submit([this, done = std::move(done)] { done(UsableIssuer()); });
}

void DevIssuerSignIn::SignIn(SignInRequest request, Answer answer) {
    const bool apple = provider == "apple";
    if (!request.interactive) {
        if (request.loginHint.empty()) {
            Submit([answer = std::move(answer)] {
                answer(Failed(kStatusSignInRequired, "No account to sign in silently"));
            });
            return;
        }
        // Apple's silent sign-in knows the user id only, as Apple gives the
        // e-mail on the first sign-in alone.
        const std::string email = apple ? std::string() : request.loginHint;
        const std::string userId = apple ? request.loginHint : StableUserId(request.loginHint);
        Submit([this, email, userId, answer = std::move(answer)] {
            answer(Remember(RequestToken(email, userId)));
        });
        return;
    }
    // The chooser answers on the main thread, so the work is queued from there to keep the
    // blocking transfer off it.
    chooser.Choose(provider, [this, apple, answer = std::move(answer)](ChooserAnswer chosen) mutable {
        Submit([this, apple, chosen = std::move(chosen), answer = std::move(answer)] {
            switch (chosen.kind) {
                case ChooserAnswer::Kind::Cancel:
                    return answer(SignInAnswer{SignInOutcome::Cancelled, 0, "Cancelled by the user", {}});
                case ChooserAnswer::Kind::Fail:
                    return answer(Failed(kStatusInternalError, "The sign-in failed"));
                case ChooserAnswer::Kind::Account:
                    break;
            }
            const std::string userId = StableUserId(chosen.email);
            auto signedIn = RequestToken(chosen.email, userId);
            if (apple && signedIn.outcome == SignInOutcome::SignedIn) signedIn.account.email = chosen.email;
            answer(Remember(std::move(signedIn)));
        });
    });
}

SignInAnswer DevIssuerSignIn::RequestToken(const std::string& email, const std::string& userId) const {
    // A configured failure is answered before the address is checked or anything is sent.
    switch (options.failure) {
        case Failure::Error:
            return Failed(kStatusInternalError, "The sign-in failed (signin_failure=error)");
        case Failure::Cancel:
            return SignInAnswer{SignInOutcome::Cancelled, 0, "Cancelled (signin_failure=cancel)", {}};
        case Failure::None:
            break;
    }
    if (!UsableIssuer())
        return Failed(kStatusNetworkError, "The issuer address is not usable: " + options.tokenUri);
    nlohmann::json body{{"provider", provider}};
    if (provider == "apple")
        body["sub"] = userId;
    else
        body["email"] = email;
    // An e-mail that is not valid UTF-8 would make a plain dump throw on the worker; the replace
    // handler puts U+FFFD in place of the bad bytes.
    const std::string sent = body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);

    CURL* easy = curl_easy_init();
    if (!easy) return Failed(kStatusInternalError, "No transfer could be made");
    std::string reply;
    char errorText[CURL_ERROR_SIZE] = {};
    curl_slist* headers = curl_slist_append(nullptr, "Content-Type: application/json");
    curl_easy_setopt(easy, CURLOPT_URL, options.tokenUri.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    // Keeps libcurl from using signals for timeouts, which is not an option in a program with
    // several threads.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers);
    // libcurl keeps only the pointer, so sent must live until the transfer ends; this option also
    // makes the request a POST.
    curl_easy_setopt(easy, CURLOPT_POSTFIELDS, sent.c_str());
    curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE, static_cast<long>(sent.size()));
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(options.timeout.count()));
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &AppendBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &reply);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, errorText);
    const CURLcode code = curl_easy_perform(easy);
    long status = 0;
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    curl_slist_free_all(headers);
    curl_easy_cleanup(easy);
    // Transport errors are reported first; after them, a status other than 200 goes into the
    // answer unchanged, so a 403 arrives as 403.
    if (code != CURLE_OK)
        return Failed(kStatusNetworkError, errorText[0] ? errorText : curl_easy_strerror(code));
    if (status != 200) return Failed(static_cast<int>(status), "The issuer refused the sign-in");
    std::string error;
    const auto doc = vestiqora::codec::ParseJson(reply, error, 4);
    const std::string token = doc ? Text(*doc, "id_token") : std::string();
    if (token.empty()) return Failed(kStatusInternalError, "The issuer's answer holds no token");

    SignInAnswer answer;
    answer.outcome = SignInOutcome::SignedIn;
    answer.account.userId = userId;
    answer.account.email = email;
    answer.account.displayName = email.substr(0, email.find('@'));
    answer.account.idToken = token;
    if (provider == "facebook") answer.account.permissions = {"public_profile", "email"};
    return answer;
}

// A failed or cancelled sign-in leaves the earlier account in place.
SignInAnswer DevIssuerSignIn::Remember(SignInAnswer answer) {
    if (answer.outcome == SignInOutcome::SignedIn) {
        std::lock_guard lock(mutex);
        current = answer.account;
    }
    return answer;
}

void DevIssuerSignIn::SignOut() {
    std::lock_guard lock(mutex);
    current.reset();
}

std::optional<SignInAccount> DevIssuerSignIn::CurrentAccount() const {
    std::lock_guard lock(mutex);
    return current;
}

void DevIssuerSignIn::Profile(std::string path, ProfileCallback answer) {
    Submit([this, path = std::move(path), answer = std::move(answer)] {
        // Read when the job runs, not when Profile is called, so a sign-in queued earlier already
        // counts.
        const auto account = CurrentAccount();
        if (!account) return answer(ProfileAnswer{"No user is signed in", {}});
        if (!path.starts_with("/me")) return answer(ProfileAnswer{"Unknown path " + path, {}});
        answer(ProfileAnswer{
            {}, {{"id", account->userId}, {"name", account->displayName}, {"email", account->email}}});
    });
}

void DevIssuerSignIn::Submit(std::function<void()> job) {
    {
        std::lock_guard lock(mutex);
        // Once the stop is set the worker takes no more jobs, so a late one is dropped unanswered.
        if (stopping) return;
        jobs.push_back(std::move(job));
    }
    wake.notify_one();
}

// One job at a time, each after the configured delay; a stop ends the wait.
void DevIssuerSignIn::Run() {
    std::unique_lock lock(mutex);
    for (;;) {
        wake.wait(lock, [this] { return stopping || !jobs.empty(); });
        if (stopping) return;
        // Waiting releases the mutex, so Submit can add jobs meanwhile; the test looks only at
        // stopping, so a new job does not cut the delay short.
        if (options.delay.count() > 0 && wake.wait_for(lock, options.delay, [this] { return stopping; }))
            return;
        auto job = std::move(jobs.front());
        jobs.pop_front();
        // Jobs lock the same mutex themselves, in Remember and CurrentAccount, so it must be free
        // while one runs.
        lock.unlock();
        job();
        lock.lock();
    }
}

}  // namespace platform
