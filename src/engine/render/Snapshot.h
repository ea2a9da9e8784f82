// A picture of what a camera sees, written as a PNG file.
#pragma once

#include <filesystem>
#include <string>

namespace engine {

class Camera;

class Snapshot {
public:
    // Draws the camera now and writes its target to file (relative to the
    // current folder). Empty on success, else what went wrong.
    static std::string Write(Camera& camera, const std::filesystem::path& file);
};

}  // namespace engine
