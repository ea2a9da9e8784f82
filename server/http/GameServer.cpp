/*
 * Puts the HTTP server together: the constructor opens the store, loads the trusted issuers and
 * registers the routes, Bind takes the port and creates the service, and Run serves until Stop is
 * called from another thread. The order matters, because handlers use service_, which does not
 * exist before Bind succeeds. An account request passes through Authenticate, the body decoder and
 * an AccountService method, and a failure on the way ends in MapFailure.
 */
#include "server/http/GameServer.h"

#include <httplib.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "codec/Json.h"
#include "codec/PacketRecords.h"
#include "codec/RecordJson.h"
#include "server/auth/DevIssuer.h"
#include "server/http/ErrorMapper.h"
#include "server/service/ServiceRefusal.h"

namespace vestiqora::server {

namespace {

constexpr const char* kReplyType = "text/plain";

int64_t SystemSeconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path.string());
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Throws on an unknown provider or an unreadable key file, so a wrong setting stops the server
// from starting instead of leaving an issuer out.
TrustedIssuer LoadIssuer(const IssuerSetting& setting) {
    if (AccountKeySuffix(setting.provider).empty()) {
        throw std::runtime_error("issuer " + setting.issuer + ": unknown provider " + setting.provider);
    }
    std::string error;
    auto keys = ReadKeySet(ReadFile(setting.keysFile), error);
    if (!keys) throw std::runtime_error(setting.keysFile.string() + ": " + error);
    return TrustedIssuer{setting.issuer, setting.audiences, setting.provider, std::move(*keys)};
}

// The provider names the app's sign-in code uses, as the verifier knows them.
std::string ProviderNamed(const std::string& name) {
    // The result must be a name AccountKeySuffix knows: "fb" becomes "facebook", whose suffix is
    // ".fb". Other names pass unchanged, and the caller's suffix check refuses the unknown ones.
    if (name == "fb") return "facebook";
    if (name == "applegamecenter") return "apple";
    return name;
}

}  // namespace

// An empty clock means system time; passing one in lets the caller decide what time tokens are
// checked against.
GameServer::GameServer(const ServerOptions& options, std::ostream& log, AccountService::Clock clock)
    : options_(options), clock_(clock ? std::move(clock) : SystemSeconds), log_(log) {
    // Only an SQLite file needs a local directory to exist before the database is opened.
    if (!options_.db.starts_with("postgres")) std::filesystem::create_directories(options_.dataDir);
    // One connection per worker thread: a store call borrows one at a time, so workers do not
    // queue for them.
    store_ = std::make_unique<AccountStore>(OpenDatabase(options_.db, size_t(options_.threads)));
    for (const IssuerSetting& issuer : options_.issuers) verifier_.Trust(LoadIssuer(issuer));
    if (options_.devAuth) {
        dev_ = std::make_unique<DevIssuer>(options_.dataDir);
        verifier_.Trust(dev_->Trusted());
    }
    http_ = std::make_unique<httplib::Server>();
    const int threads = options_.threads;
    // httplib calls this when it starts listening and takes ownership of the returned pool.
    http_->new_task_queue = [threads] { return new httplib::ThreadPool(size_t(threads)); };
    http_->set_tcp_nodelay(true);
    http_->set_keep_alive_max_count(1000);
    http_->set_payload_max_length(kMaxBodyBytes);
    // Runs ahead of routing, so Begin comes before any Note a handler makes. Unhandled tells
    // httplib to go on to the matching route.
    http_->set_pre_routing_handler([](const httplib::Request&, httplib::Response&) {
        RequestLog::Begin();
        return httplib::Server::HandlerResponse::Unhandled;
    });
    http_->set_logger(
        [this](const httplib::Request& req, const httplib::Response& res) { log_.Write(req, res); });
    // Catches what escapes a handler without a try block of its own, such as /ipinfo; handlers
    // made by Route map their failures themselves.
    http_->set_exception_handler([](const httplib::Request&, httplib::Response& res,
                                    std::exception_ptr failure) { MapFailure(failure, res); });
    // httplib calls this for error statuses. A reply already filled by MapFailure is kept; one
    // httplib produced itself, such as 404 for an unknown path, gets the bare error body.
    http_->set_error_handler([](const httplib::Request&, httplib::Response& res) {
        if (res.body.empty()) SetErrorReply(res, res.status);
    });
    AddRoutes();
}

GameServer::~GameServer() = default;

// The prefix must match exactly, including case and the one space: "Bearer abc" passes "abc" to
// the verifier. A missing header arrives as an empty string and is refused the same way. The
// reason travels in the refusal to the log, not to the client.
VerifiedAccount GameServer::Authenticate(const std::string& authorization) const {
    static constexpr std::string_view kBearer = "Bearer ";
    if (!authorization.starts_with(kBearer))
        throw ServiceRefusal(RefusalKind::Unauthorized, "no bearer token");
    std::string why;
    auto account = verifier_.Verify(std::string_view(authorization).substr(kBearer.size()), clock_(), why);
    if (!account) throw ServiceRefusal(RefusalKind::Unauthorized, "token: " + why);
    return *account;
}

// Request and Reply are deduced from the method pointer, so a new signed-in endpoint needs only an
// AccountService method of this shape and a line in AddRoutes. The handler reads service_ when a
// request comes in, which is why routes can be registered before Bind creates it.
template <class Request, class Reply>
void GameServer::Route(const char* path,
                       Reply (AccountService::*operation)(const VerifiedAccount&, const Request&)) {
    http_->Post(path, [this, operation](const httplib::Request& req, httplib::Response& res) {
        try {
            // The token is checked before the body is decoded, so a request without a valid one
            // gets 401 whatever its body holds.
            const VerifiedAccount who = Authenticate(req.get_header_value("Authorization"));
            std::string error;
            const auto request = codec::DecodeWireBody<Request>(req.body, error);
            if (!request) throw ServiceRefusal(RefusalKind::BadRequest, "body: " + error);
            res.set_content(codec::EncodeWireBody(((*service_).*operation)(who, *request)), kReplyType);
        } catch (...) {
            MapFailure(std::current_exception(), res);
        }
    });
}

void GameServer::AddRoutes() {
    Route("/user/regist", &AccountService::Regist);
    Route("/user/info", &AccountService::Info);
    Route("/user/gettime", &AccountService::Time);
    Route("/user/savedataget", &AccountService::LoadCopy);
    Route("/user/savedataset", &AccountService::StoreCopy);
    // Discovery comes before any sign-in, so it carries no token; its reply
    // is plain JSON, as the app reads it.
    http_->Post("/ipinfo", [this](const httplib::Request& req, httplib::Response& res) {
        std::string error;
        const auto request = codec::DecodeWireBody<codec::SendUserSaveDataGet>(req.body, error);
        if (!request)
            return MapFailure(std::make_exception_ptr(ServiceRefusal(RefusalKind::BadRequest, error)), res);
        res.set_content(codec::EncodeRecord(service_->IpInfo(*request)), "application/json");
    });
    // Touches neither the store nor the service, so an ok says only that HTTP requests are being
    // answered.
    http_->Get("/healthz", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(R"({"status":"ok"})", "application/json");
    });
    // Without devAuth the token route is not registered at all, and a request for it ends as 404.
    if (!dev_) return;
    http_->Post("/dev/token", [this](const httplib::Request& req, httplib::Response& res) {
        std::string error;
        const auto doc = codec::ParseJson(req.body, error, 4);
        // Gives an empty string for a body that does not parse, is not an object, or lacks the
        // field as a string, so the one check below covers all these cases.
        const auto text = [&doc](const char* name) {
            return doc && doc->is_object() && doc->contains(name) && (*doc)[name].is_string()
                       ? (*doc)[name].get<std::string>()
                       : std::string();
        };
        const std::string provider = ProviderNamed(text("provider"));
        // The subject is what the account key is built from: for apple the sub field, otherwise
        // the email.
        const std::string subject = provider == "apple" ? text("sub") : text("email");
        if (AccountKeySuffix(provider).empty() || subject.empty()) {
            RequestLog::Note("dev token: needs email (or sub for apple) and provider");
            return SetErrorReply(res, 400);
        }
        // account_key shows the caller which account the token leads to: subject "x1" with
        // provider "apple" gives "x1.app".
        const nlohmann::json reply = {{"id_token", dev_->Sign(subject, provider, clock_())},
                                      {"expires_in", DevIssuer::kLifetimeSeconds},
                                      {"account_key", subject + AccountKeySuffix(provider)}};
        // With the replace handler, invalid UTF-8 is substituted; by default dump would throw on
        // it.
        res.set_content(reply.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace),
                        "application/json");
    });
}

// Returns the bound port, or -1 on failure, in which case service_ stays unset and Run must not be
// called. With port 0 the system picks a free one, so the default public address can only be put
// together after binding.
int GameServer::Bind() {
    const int port = options_.port == 0
                         ? http_->bind_to_any_port(options_.host)
                         : (http_->bind_to_port(options_.host, options_.port) ? options_.port : -1);
    if (port > 0 && options_.publicBaseUri.empty()) {
        // A colon in the host marks an IPv6 address, which needs brackets in a URI to keep it
        // apart from the port.
        const bool v6 = options_.host.find(':') != std::string::npos;
        options_.publicBaseUri =
            "http://" + (v6 ? "[" + options_.host + "]" : options_.host) + ":" + std::to_string(port);
    }
    if (port > 0) {
        service_ = std::make_unique<AccountService>(*store_, clock_, options_.publicBaseUri);
        log_.Event("listening on " + options_.host + ":" + std::to_string(port));
    }
    return port;
}

// Blocks the calling thread until the server stops.
bool GameServer::Run() {
    const bool ok = http_->listen_after_bind();
    log_.Event("stopped");
    return ok;
}

// httplib ignores a stop that arrives before it is listening, so this waits until Run is under
// way; otherwise an early Stop would be lost. Call it from another thread, and only when Run is
// active or about to start, because the wait has no time limit.
void GameServer::Stop() {
    while (!http_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    http_->stop();
}

}  // namespace vestiqora::server
