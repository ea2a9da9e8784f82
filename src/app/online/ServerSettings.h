// Where the game server is and what the discovery request sends: settings,
// so that no address is built into the app.
#pragma once

#include <string>

namespace vestiqora {

struct ServerSettings {
    std::string baseUri = "http://127.0.0.1:7070";              // "server_base_uri", no trailing slash
    std::string discoveryUri = "http://127.0.0.1:7070/ipinfo";  // "server_discovery_uri"
    std::string placeholderUserId = "00000000000000000000000000000000";  // "server_placeholder_user_id"
};

}  // namespace vestiqora
