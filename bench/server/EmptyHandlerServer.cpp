// The ceiling of the server benchmark: cpp-httplib with the game server's
// settings (threads, TCP_NODELAY, keep-alive) answering every POST with an
// empty body. Usage: EmptyHandlerServer PORT [THREADS]; stops on SIGTERM.
#include <httplib.h>
#include <signal.h>

#include <cstdlib>
#include <thread>

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    const int port = std::atoi(argv[1]);
    const size_t threads = argc > 2 ? size_t(std::atoi(argv[2])) : 16;
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, SIGTERM);
    sigaddset(&stop, SIGINT);
    pthread_sigmask(SIG_BLOCK, &stop, nullptr);
    httplib::Server server;
    server.new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
    server.set_tcp_nodelay(true);
    server.set_keep_alive_max_count(1000);
    server.Post("/empty",
                [](const httplib::Request&, httplib::Response& res) { res.set_content("", "text/plain"); });
    if (!server.bind_to_port("127.0.0.1", port)) return 1;
    std::thread waiter([&] {
        int signal = 0;
        sigwait(&stop, &signal);
        server.stop();
    });
    server.listen_after_bind();
    waiter.join();
    return 0;
}
