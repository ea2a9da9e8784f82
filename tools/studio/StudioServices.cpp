/*
 * Builds the services on a temporary folder that is made first and removed last, with the save
 * games, preferences and media folders all inside it.
 */
#include "studio/StudioServices.h"

#include <cerrno>
#include <cstdlib>
#include <string>
#include <system_error>

namespace vestiqora::studio {

StudioServices::TemporaryFolder::TemporaryFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "vestiqora-studio-XXXXXX").string();
    // mkdtemp replaces the six X characters in pattern itself, so pattern holds the real folder
    // name afterwards.
    if (!mkdtemp(pattern.data()))
        throw std::filesystem::filesystem_error("cannot make a data folder", pattern,
                                                std::error_code(errno, std::generic_category()));
    path = pattern;
}

StudioServices::TemporaryFolder::~TemporaryFolder() {
    // Given an error_code, remove_all reports a failure there instead of throwing out of the
    // destructor.
    std::error_code error;
    if (!path.empty()) std::filesystem::remove_all(path, error);
}

StudioServices::StudioServices()
    : device("en"),
      saveGames(dataFolder.path),
      preferences(dataFolder.path),
      // The studio takes no pictures and asks for no permission, so nothing
      // is ever posted; the gallery stays inside the run's folder.
      media(dataFolder.path / "Pictures", dataFolder.path / "gif", platform::PermissionState::Granted, alert,
            [](std::function<void()> work) { work(); }, {}),
      services{device,      saveGames,     preferences, reachability,      links,     alert,
               media.clock, media.gallery, media.share, media.permissions, media.gif, AppInfo{}} {}

// Members go in reverse order of declaration, so the stores are destroyed before dataFolder
// deletes their files.
StudioServices::~StudioServices() = default;

}  // namespace vestiqora::studio
