// A fixed set of database connections shared by the request threads: a
// thread borrows one for a statement or a transaction and gives it back, so
// no connection is ever used by two threads at once.
#pragma once

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace vestiqora::server {

template <class Connection>
class ConnectionPool {
public:
    ConnectionPool(size_t size, const std::function<std::unique_ptr<Connection>()>& open) {
        for (size_t i = 0; i < size; ++i) idle_.push_back(open());
    }

    // Runs work with a connection of its own; waits while all are borrowed.
    template <class Work>
    auto With(Work&& work) {
        std::unique_ptr<Connection> connection = Borrow();
        struct GiveBack {
            ConnectionPool& pool;
            std::unique_ptr<Connection>& connection;
            ~GiveBack() { pool.Return(std::move(connection)); }
        } giveBack{*this, connection};
        return work(*connection);
    }

private:
    std::unique_ptr<Connection> Borrow() {
        std::unique_lock lock(mutex_);
        available_.wait(lock, [this] { return !idle_.empty(); });
        auto connection = std::move(idle_.back());
        idle_.pop_back();
        return connection;
    }

    void Return(std::unique_ptr<Connection> connection) {
        {
            std::lock_guard lock(mutex_);
            idle_.push_back(std::move(connection));
        }
        available_.notify_one();
    }

    std::mutex mutex_;
    std::condition_variable available_;
    std::vector<std::unique_ptr<Connection>> idle_;
};

}  // namespace vestiqora::server
