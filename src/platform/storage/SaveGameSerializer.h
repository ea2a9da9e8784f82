// The app's private file storage: named records and images in the data
// folder. Every store is atomic and durable, so a crash or a full disk leaves
// either the old or the new content; a damaged file is reported as such.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class LoadStatus { Ok, Absent, Damaged };

struct RecordLoad {
    LoadStatus status = LoadStatus::Absent;
    std::vector<std::byte> bytes;  // the stored record when Ok
    std::string problem;           // why it is Damaged
};

// RGBA, 8 bits a channel, rows top to bottom.
struct ImageData {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
};

// Larger images are refused on store, so that no stored size can make a
// reader allocate gigabytes.
inline constexpr std::uint64_t MaxImagePixels = 64u << 20;

// Whether a store may take the image: a positive size of at most
// MaxImagePixels and exactly width x height x 4 bytes. Otherwise false, with
// problem saying what is wrong.
bool IsStorableImage(const ImageData& image, std::string& problem);

struct ImageLoad {
    LoadStatus status = LoadStatus::Absent;
    ImageData image;
    std::string problem;
};

class SaveGameSerializer {
public:
    virtual ~SaveGameSerializer() = default;

    // Names are plain file names ("SaveData.dat"); anything with a path
    // separator or "..", or an empty name, is refused (logged, false).
    // False after logging when the store failed; the old content is intact.
    virtual bool StoreRecord(std::string_view name, std::span<const std::byte> bytes) = 0;
    virtual RecordLoad LoadRecord(std::string_view name) = 0;
    // Images are kept as PNG files.
    virtual bool StoreImage(std::string_view name, const ImageData& image) = 0;
    virtual ImageLoad LoadImage(std::string_view name) = 0;

    virtual bool Exists(std::string_view name) = 0;
    virtual bool Delete(std::string_view name) = 0;
    // Renames a damaged file out of the way so that the next store does not
    // replace it; the new name, or nullopt after logging.
    virtual std::optional<std::string> KeepAside(std::string_view name) = 0;
};

}  // namespace platform
