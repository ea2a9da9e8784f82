// A font resource: the bytes of one TrueType/OpenType file, kept in memory
// while the resource store or a text element holds it.
#pragma once

#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Font {
public:
    static constexpr std::array<std::string_view, 3> kExtensions{".ttf", ".otf", ".ttc"};
    static std::shared_ptr<Font> FromFile(const std::filesystem::path& file, std::string_view name);

    Font(std::string name, std::vector<unsigned char> data) : name(std::move(name)), data(std::move(data)) {}

    const std::string& Name() const { return name; }
    const std::vector<unsigned char>& Data() const { return data; }

private:
    std::string name;
    std::vector<unsigned char> data;
};

}  // namespace engine
