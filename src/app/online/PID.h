// Packet ids of the game server's protocol. The id travels with each request
// as its tag and picks both the URL path and the reply's handler; the values
// are wire and routing values and never change.
#pragma once

#include <cstdint>
#include <string>

namespace vestiqora {

enum class PID : int32_t {
    USERINFO_REGIST = 0,
    USERINFO_GET = 1,
    USER_TIME_GET = 3,
    USER_SAVEDATA_GET = 8,
    USER_SAVEDATA_SET = 9,
    IPINFO = 10,
};

// "USERINFO_GET"; a value without a name prints as its number.
std::string PIDName(PID pid);

}  // namespace vestiqora
