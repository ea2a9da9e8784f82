/*
 * Puts stores in a queue that one thread empties into the target serialiser, and answers reads
 * from that queue before asking the target. A snapshot goes from Take into waiting, then into
 * writing while the target stores it, and is dropped once that call returns. One mutex guards
 * waiting, writing and stopping; work wakes the thread and written wakes callers. The lock is not
 * held during the target's calls, so slow disk work does not hold up new stores.
 */
#include "platform/storage/BackgroundSaveWriter.h"

#include <algorithm>

#include "platform/storage/StorageNames.h"

namespace platform {

BackgroundSaveWriter::BackgroundSaveWriter(SaveGameSerializer& target)
    : target(target), thread([this] { Run(); }) {}

BackgroundSaveWriter::~BackgroundSaveWriter() {
    {
        // Setting the flag under the mutex keeps it from slipping in between the thread's check of
        // its condition and its sleep, where the notification would be lost.
        std::lock_guard lock(mutex);
        stopping = true;
    }
    work.notify_one();
    thread.join();
}

bool BackgroundSaveWriter::StoreRecord(std::string_view name, std::span<const std::byte> bytes) {
    // The target's refusal is immediate and logged: nothing to defer.
    if (!IsPlainFileName(name)) return target.StoreRecord(name, bytes);
    return Take(std::make_shared<const Snapshot>(
        Snapshot{std::string(name), std::vector<std::byte>(bytes.begin(), bytes.end())}));
}

bool BackgroundSaveWriter::StoreImage(std::string_view name, const ImageData& image) {
    std::string problem;
    // Checked here because a refusal on the writer's thread could no longer reach the caller as
    // false.
    if (!IsPlainFileName(name) || !IsStorableImage(image, problem)) return target.StoreImage(name, image);
    return Take(std::make_shared<const Snapshot>(Snapshot{std::string(name), image}));
}

bool BackgroundSaveWriter::Take(SnapshotPtr snapshot) {
    {
        std::lock_guard lock(mutex);
        // The older snapshot has not started: the newer one takes its turn at
        // the end, so the stores that are written keep the order they were
        // made in.
        std::erase_if(waiting, [&](const SnapshotPtr& other) { return other->name == snapshot->name; });
        waiting.push_back(std::move(snapshot));
    }
    work.notify_one();
    return true;
}

// The caller must hold the mutex. Searches waiting before writing: when version 1 is being written
// and version 2 waits, version 2 is the newest.
BackgroundSaveWriter::SnapshotPtr BackgroundSaveWriter::Pending(std::string_view name) const {
    const auto found = std::find_if(waiting.begin(), waiting.end(),
                                    [&](const SnapshotPtr& snapshot) { return snapshot->name == name; });
    if (found != waiting.end()) return *found;
    if (writing && writing->name == name) return writing;
    return nullptr;
}

// The wait releases the lock while it sleeps, so the thread can finish; a newer store of the name
// taken meanwhile prolongs the wait.
void BackgroundSaveWriter::WaitUntilWritten(std::unique_lock<std::mutex>& lock, std::string_view name) {
    written.wait(lock, [&] { return !Pending(name); });
}

RecordLoad BackgroundSaveWriter::LoadRecord(std::string_view name) {
    std::unique_lock lock(mutex);
    if (const auto pending = Pending(name)) {
        if (const auto* bytes = std::get_if<std::vector<std::byte>>(&pending->content))
            return {LoadStatus::Ok, *bytes, {}};
        // An image waits under the name: the target tells what reading it
        // as a record gives.
        WaitUntilWritten(lock, name);
    }
    lock.unlock();
    return target.LoadRecord(name);
}

ImageLoad BackgroundSaveWriter::LoadImage(std::string_view name) {
    std::unique_lock lock(mutex);
    if (const auto pending = Pending(name)) {
        if (const auto* image = std::get_if<ImageData>(&pending->content))
            return {LoadStatus::Ok, *image, {}};
        WaitUntilWritten(lock, name);
    }
    lock.unlock();
    return target.LoadImage(name);
}

bool BackgroundSaveWriter::Exists(std::string_view name) {
    {
        std::lock_guard lock(mutex);
        if (Pending(name)) return true;
    }
    return target.Exists(name);
}

bool BackgroundSaveWriter::Delete(std::string_view name) {
    {
        std::unique_lock lock(mutex);
        std::erase_if(waiting, [&](const SnapshotPtr& snapshot) { return snapshot->name == name; });
        WaitUntilWritten(lock, name);
    }
    return target.Delete(name);
}

std::optional<std::string> BackgroundSaveWriter::KeepAside(std::string_view name) {
    {
        std::unique_lock lock(mutex);
        WaitUntilWritten(lock, name);
    }
    return target.KeepAside(name);
}

void BackgroundSaveWriter::Flush() {
    std::unique_lock lock(mutex);
    // An empty queue is not enough: the thread takes a snapshot out of waiting before it writes
    // it.
    written.wait(lock, [&] { return waiting.empty() && !writing; });
}

void BackgroundSaveWriter::Run() {
    std::unique_lock lock(mutex);
    for (;;) {
        work.wait(lock, [&] { return stopping || !waiting.empty(); });
        // Stopping still writes what waits: the last save of a run counts.
        if (waiting.empty()) return;
        // Moved to writing under the same lock that removes it from waiting, so Pending keeps
        // finding the snapshot until the target's store has returned.
        writing = std::move(waiting.front());
        waiting.pop_front();
        const SnapshotPtr snapshot = writing;
        lock.unlock();
        // A failure is logged by the target and leaves the previous file.
        if (const auto* bytes = std::get_if<std::vector<std::byte>>(&snapshot->content))
            target.StoreRecord(snapshot->name, *bytes);
        else
            target.StoreImage(snapshot->name, std::get<ImageData>(snapshot->content));
        lock.lock();
        // Cleared after a failed store too, so that waiters go on and reads turn to the target's
        // file.
        writing.reset();
        written.notify_all();
    }
}

}  // namespace platform
