#include "engine/scene/RoutineScheduler.h"

#include <algorithm>
#include <utility>

namespace engine {
namespace {

// Scaled time is a running sum of frame durations and waits are floats, so a
// wait that ends on a frame boundary can miss it by a rounding error; this is
// far below any frame duration.
constexpr double kTimeTolerance = 1e-5;

}  // namespace

void RoutineScheduler::Start(Routine routine, Component* owner, std::uint64_t frame, double time) {
    // Listed before its first run, so that a stop it causes itself (stopping
    // its owner's routines, deactivating its object) also applies to it.
    entries.push_back({std::move(routine), Handle<Component>(owner), owner != nullptr});
    const std::size_t index = entries.size() - 1;
    const bool outer = std::exchange(resuming, true);
    entries[index].routine.Resume();
    resuming = outer;
    auto& entry = entries[index];
    if (entry.routine.Done())
        entry.finished = true;
    else
        Park(entry, frame, time);
    if (!resuming) RemoveFinished();
}

void RoutineScheduler::StopOwnedBy(const Component* owner) {
    // A routine may stop its own owner's routines, itself included, so the
    // frames are only released once no routine is running.
    for (auto& entry : entries)
        if (entry.owned && entry.owner.Get() == owner) entry.finished = true;
    if (!resuming) RemoveFinished();
}

void RoutineScheduler::RemoveFinished() {
    std::erase_if(entries, [](const Entry& e) { return e.finished; });
}

void RoutineScheduler::Park(Entry& entry, std::uint64_t frame, double time) {
    entry.frame = frame;
    entry.resumeAt = time + entry.routine.WaitSeconds();
}

template <class Ready>
void RoutineScheduler::ResumeWhere(Ready ready, std::uint64_t frame, double time) {
    // Routines started while resuming wait at least until the next pass; the
    // vector may grow meanwhile, so entries are addressed by index.
    resuming = true;
    const std::size_t count = entries.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (entries[i].finished) continue;
        if (entries[i].owned && !entries[i].owner) {
            entries[i].finished = true;
            continue;
        }
        if (!ready(entries[i])) continue;
        entries[i].routine.Resume();
        if (entries[i].routine.Done())
            entries[i].finished = true;
        else
            Park(entries[i], frame, time);
    }
    resuming = false;
    RemoveFinished();
}

void RoutineScheduler::ResumeFrame(std::uint64_t frame, double time) {
    ResumeWhere(
        [&](const Entry& e) {
            switch (e.routine.Waiting()) {
                case WaitKind::NextFrame:
                    return e.frame < frame;
                case WaitKind::Seconds:
                    return e.frame < frame && time + kTimeTolerance >= e.resumeAt;
                default:
                    return false;
            }
        },
        frame, time);
}

void RoutineScheduler::ResumeEndOfFrame(std::uint64_t frame, double time) {
    ResumeWhere([](const Entry& e) { return e.routine.Waiting() == WaitKind::EndOfFrame; }, frame, time);
}

}  // namespace engine
