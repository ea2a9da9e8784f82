// vestiqora-server: the game server the app syncs with. SIGTERM and SIGINT
// stop it after the requests in flight are answered; it then exits 0.
#include <pthread.h>
#include <signal.h>

#include <iostream>
#include <thread>

#include "server/http/GameServer.h"

using namespace vestiqora::server;

int main(int argc, char** argv) {
    std::string error;
    const auto options = ParseServerOptions(argc, argv, error);
    if (!options) {
        std::cerr << "vestiqora-server: " << error << "\n" << ServerUsage();
        return 2;
    }
    if (options->help) {
        std::cout << ServerUsage();
        return 0;
    }
    // Blocked here so that every thread started later inherits the mask and
    // only the waiter below sees the signals.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGINT);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    signal(SIGPIPE, SIG_IGN);
    try {
        GameServer server(*options, std::cout);
        if (server.Bind() < 0) {
            std::cerr << "vestiqora-server: cannot listen on " << options->host << ":" << options->port
                      << "\n";
            return 1;
        }
        std::thread waiter([&server, &stopSignals] {
            int signal = 0;
            sigwait(&stopSignals, &signal);
            server.Stop();
        });
        const bool ran = server.Run();
        // Wakes the waiter when the server stopped by itself.
        pthread_kill(waiter.native_handle(), SIGTERM);
        waiter.join();
        return ran ? 0 : 1;
    } catch (const std::exception& e) {
        std::cerr << "vestiqora-server: " << e.what() << "\n";
        return 1;
    }
}
