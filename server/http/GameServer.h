// The game server as one object: the HTTP routes over cpp-httplib, the token
// verifier, the account service and its store. main() and the tests start it
// the same way: Bind, then Run until Stop (from any thread).
#pragma once

#include <memory>
#include <ostream>

#include "server/ServerOptions.h"
#include "server/http/RequestLog.h"
#include "server/service/AccountService.h"

namespace httplib {
class Server;
}

namespace vestiqora::server {

class DevIssuer;

class GameServer {
public:
    static constexpr size_t kMaxBodyBytes = 64 * 1024;

    // Opens the store and the issuers' keys; throws std::runtime_error (or
    // StoreError) when it cannot.
    GameServer(const ServerOptions& options, std::ostream& log, AccountService::Clock clock = nullptr);
    ~GameServer();

    // Binds the listening socket; returns the port (the free one picked for
    // port 0), or -1 when the address cannot be bound.
    int Bind();
    // Serves until Stop; requests in flight are finished before it returns.
    bool Run();
    // Waits for Run to have started: the library ignores a stop that comes
    // before its loop, which would then serve on after the stop was asked.
    void Stop();

    // The development issuer (nullptr without --dev-auth), for the tests.
    const DevIssuer* Dev() const { return dev_.get(); }

private:
    template <class Request, class Reply>
    void Route(const char* path, Reply (AccountService::*operation)(const VerifiedAccount&, const Request&));
    void AddRoutes();
    VerifiedAccount Authenticate(const std::string& authorization) const;

    ServerOptions options_;
    AccountService::Clock clock_;
    RequestLog log_;
    std::unique_ptr<AccountStore> store_;
    TokenVerifier verifier_;
    std::unique_ptr<DevIssuer> dev_;
    std::unique_ptr<AccountService> service_;
    std::unique_ptr<httplib::Server> http_;
};

}  // namespace vestiqora::server
