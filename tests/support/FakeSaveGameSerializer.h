// Save files in memory, with the real serialiser's rules for names and
// kept-aside copies. failStores makes every store fail (logged, old content
// kept), as a full disk would; MarkDamaged makes a name load as Damaged until
// it is stored again.
#pragma once

#include <chrono>
#include <map>
#include <string>
#include <variant>

#include "platform/log/PlatformLog.h"
#include "platform/storage/SaveGameSerializer.h"
#include "platform/storage/StorageNames.h"

namespace testsupport {

// Records and images share one map, so storing either kind under a name replaces whatever was
// there. Stores pass through CanStore, which checks the name and then failStores. Loads pass
// through Find, which settles the status before the load checks that the content is of the kind
// asked for. KeepAside moves an entry to a free name and leaves the old name absent.
class FakeSaveGameSerializer final : public platform::SaveGameSerializer {
public:
    struct File {
        std::variant<std::vector<std::byte>, platform::ImageData> content;
        bool damaged = false;
    };

    // The transparent comparator lets find and contains take a string_view without building a
    // string.
    std::map<std::string, File, std::less<>> files;
    bool failStores = false;
    // The time kept-aside names are stamped with.
    std::chrono::system_clock::time_point now = std::chrono::sys_days{std::chrono::year{2024} / 1 / 1};

    // A damaged file that exists (empty if nothing was stored under the name).
    void MarkDamaged(std::string_view name) { files[std::string(name)].damaged = true; }

    bool StoreRecord(std::string_view name, std::span<const std::byte> bytes) override {
        if (!CanStore(name)) return false;
        // The new File has damaged false, which is how storing again ends the damage.
        files[std::string(name)] = File{std::vector<std::byte>(bytes.begin(), bytes.end())};
        return true;
    }
    platform::RecordLoad LoadRecord(std::string_view name) override {
        platform::RecordLoad load;
        // Find has already filled in status and problem, so a null result is returned as it
        // stands.
        const File* file = Find(name, load.status, load.problem);
        if (!file) return load;
        if (const auto* bytes = std::get_if<std::vector<std::byte>>(&file->content)) {
            load.bytes = *bytes;
        } else {
            // Overrides the Ok from Find: the name holds an image, not a record.
            load.status = platform::LoadStatus::Damaged;
            load.problem = "not a save record (wrong magic)";
        }
        return load;
    }
    bool StoreImage(std::string_view name, const platform::ImageData& image) override {
        if (!CanStore(name)) return false;
        // Four bytes a pixel: a 2 by 3 image needs exactly 24. The sign is tested first because a
        // negative size would turn into a huge std::size_t, and the casts come before the
        // multiplication so that it is not done in int.
        if (image.width <= 0 || image.height <= 0 ||
            image.rgba.size() != std::size_t(image.width) * std::size_t(image.height) * 4) {
            platform::LogError(
                "FakeSaveGameSerializer: refused an image whose size does not match its pixels");
            return false;
        }
        files[std::string(name)] = File{image};
        return true;
    }
    platform::ImageLoad LoadImage(std::string_view name) override {
        platform::ImageLoad load;
        const File* file = Find(name, load.status, load.problem);
        if (!file) return load;
        if (const auto* image = std::get_if<platform::ImageData>(&file->content)) {
            load.image = *image;
        } else {
            load.status = platform::LoadStatus::Damaged;
            load.problem = "not a PNG image";
        }
        return load;
    }
    bool Exists(std::string_view name) override { return CheckName(name) && files.contains(name); }
    bool Delete(std::string_view name) override {
        if (!CheckName(name)) return false;
        // An absent file counts as deleted; only a refused name gives false.
        if (const auto found = files.find(name); found != files.end()) files.erase(found);
        return true;
    }
    // Does not look at failStores, so a file can be put aside even while stores fail.
    std::optional<std::string> KeepAside(std::string_view name) override {
        if (!CheckName(name)) return std::nullopt;
        const auto found = files.find(name);
        if (found == files.end()) {
            platform::LogError("FakeSaveGameSerializer: cannot keep \"" + std::string(name) +
                               "\" aside: absent");
            return std::nullopt;
        }
        for (int attempt = 1;; ++attempt) {
            std::string aside = platform::AsideName(name, now, attempt);
            // A taken name leads to the next attempt, so an earlier copy is not overwritten. This
            // relies on AsideName giving a different name for each attempt.
            if (files.contains(aside)) continue;
            // The damaged flag moves along with the content. Inserting into a std::map leaves
            // iterators valid, so found can still be erased afterwards.
            files.emplace(aside, std::move(found->second));
            files.erase(found);
            return aside;
        }
    }

private:
    bool CheckName(std::string_view name) {
        if (platform::IsPlainFileName(name)) return true;
        platform::LogError("FakeSaveGameSerializer: refused the name \"" + std::string(name) + "\"");
        return false;
    }
    bool CanStore(std::string_view name) {
        if (!CheckName(name)) return false;
        if (!failStores) return true;
        platform::LogError("FakeSaveGameSerializer: could not store \"" + std::string(name) +
                           "\" (failStores)");
        return false;
    }
    // A null result means Absent, also for a refused name, or Damaged. Only Damaged sets problem.
    const File* Find(std::string_view name, platform::LoadStatus& status, std::string& problem) {
        status = platform::LoadStatus::Absent;
        if (!CheckName(name)) return nullptr;
        const auto found = files.find(name);
        if (found == files.end()) return nullptr;
        // Tested before the kind of content, so a damaged image loaded as a record reports the
        // checksum, not the wrong magic.
        if (found->second.damaged) {
            status = platform::LoadStatus::Damaged;
            problem = "checksum mismatch";
            return nullptr;
        }
        status = platform::LoadStatus::Ok;
        return &found->second;
    }
};

}  // namespace testsupport
