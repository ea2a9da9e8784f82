/*
 * Turns a sign-in outcome into a fixed English word; a value outside the enumeration also comes
 * out as "Failed".
 */
#include "platform/signin/SignInProvider.h"

namespace platform {

std::string_view SignInOutcomeName(SignInOutcome outcome) {
    switch (outcome) {
        case SignInOutcome::SignedIn:
            return "SignedIn";
        case SignInOutcome::Cancelled:
            return "Cancelled";
        case SignInOutcome::Failed:
            break;
    }
    return "Failed";
}

}  // namespace platform
