// Stores of another serialiser moved onto a thread of their own, so that a
// save costs the caller a copy of its bytes instead of the durable write
// (three fsyncs for a file store). The writer always writes the latest
// snapshot of a name and never reorders: a store that waits is replaced by a
// newer one of the same name, and the surviving stores are written in the
// order they were made. Reads see what waits, so the caller never notices
// that a store has not reached the disk yet.
//
// The target serialiser's stores run on the writer's thread, at the same time
// as the caller's loads of other names, so it must allow that (the desktop
// serialiser does). A store that fails in the background is logged by the
// target; the previous file stays, and reads see it again.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <thread>
#include <variant>
#include <vector>

#include "platform/storage/SaveGameSerializer.h"

namespace platform {

class BackgroundSaveWriter final : public SaveGameSerializer {
public:
    explicit BackgroundSaveWriter(SaveGameSerializer& target);
    // Writes every store still waiting, then stops the thread: what was
    // saved before the end of the run is on the disk when the app exits.
    ~BackgroundSaveWriter() override;
    BackgroundSaveWriter(const BackgroundSaveWriter&) = delete;
    BackgroundSaveWriter& operator=(const BackgroundSaveWriter&) = delete;

    // True when the store was taken: the write happens later, and a failure
    // then is logged by the target. A name or an image that the store would
    // refuse is handed to the target at once, which logs and answers false.
    bool StoreRecord(std::string_view name, std::span<const std::byte> bytes) override;
    bool StoreImage(std::string_view name, const ImageData& image) override;
    RecordLoad LoadRecord(std::string_view name) override;
    ImageLoad LoadImage(std::string_view name) override;
    bool Exists(std::string_view name) override;
    // A store of the name that has not started yet is dropped; one being
    // written finishes first. Then the target deletes.
    bool Delete(std::string_view name) override;
    // Waits until every store of the name is written, then asks the target.
    std::optional<std::string> KeepAside(std::string_view name) override;

    // Returns when every store taken before the call has been written (or
    // has failed): for the moment the app goes to the background.
    void Flush();

private:
    struct Snapshot {
        std::string name;
        std::variant<std::vector<std::byte>, ImageData> content;
    };
    using SnapshotPtr = std::shared_ptr<const Snapshot>;

    bool Take(SnapshotPtr snapshot);
    // The newest snapshot of the name not yet on the disk, or none.
    SnapshotPtr Pending(std::string_view name) const;
    void WaitUntilWritten(std::unique_lock<std::mutex>& lock, std::string_view name);
    void Run();

    SaveGameSerializer& target;
    mutable std::mutex mutex;
    std::condition_variable work;     // the thread waits for a store or for the end
    std::condition_variable written;  // callers wait for stores to finish
    std::deque<SnapshotPtr> waiting;  // in the order taken, at most one per name
    SnapshotPtr writing;              // the one the thread writes now
    bool stopping = false;
    std::thread thread;  // last: starts when everything above is ready
};

}  // namespace platform
