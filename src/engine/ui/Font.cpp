/*
 * Loads a font file whole into memory and makes a Font of it if its first four bytes match a known
 * signature. Anything else is logged and gives nullptr.
 */
#include "engine/ui/Font.h"

#include <cstring>
#include <fstream>

#include "engine/runtime/Logger.h"

namespace engine {
namespace {

bool HasFontSignature(const std::vector<unsigned char>& data) {
    // Keeps the four-byte comparison inside the data; an empty buffer ends here too.
    if (data.size() < 4) return false;
    static constexpr unsigned char kSignatures[][4] = {
        {0x00, 0x01, 0x00, 0x00}, {'O', 'T', 'T', 'O'}, {'t', 't', 'c', 'f'}, {'t', 'r', 'u', 'e'}};
    for (const auto& signature : kSignatures)
        if (std::memcmp(data.data(), signature, 4) == 0) return true;
    return false;
}

}  // namespace

std::shared_ptr<Font> Font::FromFile(const std::filesystem::path& file, std::string_view name) {
    std::error_code error;
    // The error_code form does not throw; a missing file gives an empty buffer.
    const auto size = std::filesystem::file_size(file, error);
    std::vector<unsigned char> data(error ? 0 : size);
    std::ifstream in(file, std::ios::binary);
    in.read(reinterpret_cast<char*>(data.data()), static_cast<std::streamsize>(data.size()));
    // A failed open or a short read drops the partial data, so the signature test below rejects
    // it.
    if (!in) data.clear();
    if (!HasFontSignature(data)) {
        Logger::LogError("Font " + std::string(name) + ": " + file.string() +
                         " is not a TrueType or OpenType file");
        return nullptr;
    }
    return std::make_shared<Font>(std::string(name), std::move(data));
}

}  // namespace engine
