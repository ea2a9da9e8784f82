// The desktop save-game serialiser: records and PNG images as files in the
// data folder, each store written to a temporary file, synced and renamed
// over the old file, so that a crash leaves either the old or the new file.
// Records carry a header (magic, version, length, CRC-32) that tells a
// truncated or damaged file from a good one. Format: docs/storage.md.
#pragma once

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/storage/PosixFiles.h"
#include "platform/storage/SaveGameSerializer.h"

namespace platform {

class FileSaveGameSerializer final : public SaveGameSerializer {
public:
    // Called after each step of a store with the step's name, so that a test
    // can stop the process at an exact point.
    using StepHook = std::function<void(std::string_view step)>;
    using Clock = std::function<std::chrono::system_clock::time_point()>;

    // The hook's step names, in the order a successful store passes them.
    static constexpr std::array<std::string_view, 6> StoreSteps{"opened", "written", "synced",
                                                                "closed", "renamed", "folder-synced"};

    static constexpr std::array<char, 4> Magic{'V', 'Q', 'S', 'V'};
    static constexpr std::uint32_t FormatVersion = 1;
    // magic, version (u32), payload length (u64), CRC-32 of the payload (u32); little-endian
    static constexpr std::size_t HeaderSize = 20;
    // Files larger than this are not read into memory: they cannot be ours.
    static constexpr std::uint64_t MaxFileSize = 256u << 20;

    // Creates the folder when it is missing and removes temporary files left
    // by stores of processes that no longer run. A folder that cannot be
    // created or opened is logged; every call then fails.
    explicit FileSaveGameSerializer(std::filesystem::path folder, StepHook onStep = {}, Clock clock = {});
    FileSaveGameSerializer(const FileSaveGameSerializer&) = delete;
    FileSaveGameSerializer& operator=(const FileSaveGameSerializer&) = delete;

    const std::filesystem::path& Folder() const { return folder; }

    bool StoreRecord(std::string_view name, std::span<const std::byte> bytes) override;
    // A refused name loads as Absent (nothing can be stored under it).
    RecordLoad LoadRecord(std::string_view name) override;
    bool StoreImage(std::string_view name, const ImageData& image) override;
    ImageLoad LoadImage(std::string_view name) override;

    bool Exists(std::string_view name) override;
    // True when the name is gone afterwards, also when it never existed.
    bool Delete(std::string_view name) override;
    std::optional<std::string> KeepAside(std::string_view name) override;

private:
    struct FileRead;

    bool CheckName(std::string_view name, std::string_view action) const;
    bool StoreAtomically(std::string_view name, std::span<const std::byte> head,
                         std::span<const std::byte> body);
    FileRead ReadFile(std::string_view name) const;
    void RemoveStaleTemporaries() const;
    void Step(std::string_view step) const;

    std::filesystem::path folder;
    StepHook onStep;
    Clock clock;
    posix::UniqueFd folderFd;
};

}  // namespace platform
