/*
 * Gives packet ids a readable name, falling back on the number.
 */
#include "app/online/PID.h"

namespace vestiqora {

std::string PIDName(PID pid) {
    switch (pid) {
        case PID::USERINFO_REGIST:
            return "USERINFO_REGIST";
        case PID::USERINFO_GET:
            return "USERINFO_GET";
        case PID::USER_TIME_GET:
            return "USER_TIME_GET";
        case PID::USER_SAVEDATA_GET:
            return "USER_SAVEDATA_GET";
        case PID::USER_SAVEDATA_SET:
            return "USER_SAVEDATA_SET";
        case PID::IPINFO:
            return "IPINFO";
    }
    // Reached by a value cast from outside the enum, such as 2, which gives "2". Without a default
    // case, compilers can warn about an unnamed id.
    return std::to_string(static_cast<int32_t>(pid));
}

}  // namespace vestiqora
