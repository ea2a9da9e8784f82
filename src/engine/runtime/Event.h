// A list of subscribers called in subscription order.
#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace engine {

template <class... Args>
class Event {
public:
    using Callback = std::function<void(Args...)>;

    std::uint64_t Subscribe(Callback callback) {
        subscribers.emplace_back(++lastId, std::move(callback));
        return lastId;
    }
    void Unsubscribe(std::uint64_t id) {
        std::erase_if(subscribers, [id](const auto& s) { return s.first == id; });
    }
    // Subscribers added while raising are called from the next raise on.
    void Raise(Args... args) {
        auto current = subscribers;
        for (auto& [id, callback] : current)
            if (IsSubscribed(id)) callback(args...);
    }
    std::size_t Count() const { return subscribers.size(); }

private:
    bool IsSubscribed(std::uint64_t id) const {
        for (const auto& s : subscribers)
            if (s.first == id) return true;
        return false;
    }
    std::vector<std::pair<std::uint64_t, Callback>> subscribers;
    std::uint64_t lastId = 0;
};

}  // namespace engine
