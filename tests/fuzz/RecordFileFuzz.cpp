// A record file in the data folder may be truncated, damaged or replaced by
// anything. Loading it gives its payload or Damaged with a reason, never a
// crash; a payload that loads stores again and loads back unchanged.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <span>

#include "platform/storage/FileSaveGameSerializer.h"

namespace {

// A scratch folder of this process, removed when it exits.
struct ScratchFolder {
    std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("vq-record-fuzz-" + std::to_string(::getpid()));
    ScratchFolder() { std::filesystem::create_directories(path); }
    ~ScratchFolder() { std::filesystem::remove_all(path); }
};

const std::filesystem::path& Folder() {
    static const ScratchFolder folder;
    return folder.path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static platform::FileSaveGameSerializer serializer(Folder());
    {
        std::ofstream file(Folder() / "Fuzz.dat", std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    const auto load = serializer.LoadRecord("Fuzz.dat");
    if (load.status != platform::LoadStatus::Ok) return 0;
    if (!serializer.StoreRecord("Again.dat", load.bytes)) std::abort();
    const auto again = serializer.LoadRecord("Again.dat");
    if (again.status != platform::LoadStatus::Ok || again.bytes != load.bytes) std::abort();
    return 0;
}
