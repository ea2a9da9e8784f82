// The dressing room with a full outfit, as session scripts the benchmarks
// share: hair, top, skirt, socks, shoes, hat and glasses on, in the café,
// the item panel closed.
#pragma once

#include <string>

namespace benchsupport {

// A first run opens on the agreement; declining it leaves the title.
inline const std::string kPastTheAgreement = "frames 2\nsend UserAgreeNO\nframes 1\nexpect-screen Title\n";

// From the title. The sub-category row is dragged by the same share of the
// screen at any width.
inline std::string DressTheRoom(int screenWidth) {
    std::string script = R"(tap PlayButton
frames 32
expect-log Level Loaded
tap SubCategory hair
frames 1
tap Item hair 32
frames 1
tap SubCategory shirts
frames 1
tap Item shirts 104
frames 1
tap SubCategory skirts
frames 1
tap Item skirts 151
frames 1
tap SubCategory socks
frames 1
tap Item socks 252
frames 1
drag {DRAG}
frames 1
tap SubCategory shoes
frames 1
tap Item shoes 300
frames 1
tap props
frames 1
tap Item hat 109
frames 1
tap SubCategory glasses
frames 1
tap Item glasses 200
frames 1
tap effect
frames 1
tap Item bg 2
frames 1
tap ItemListToggle2
frames 30
)";
    const auto scaled = [&](int pixels) { return std::to_string(pixels * screenWidth / 1080); };
    const auto at = script.find("{DRAG}");
    script.replace(at, 6, scaled(900) + " " + scaled(799) + " " + scaled(-600) + " 0");
    return script;
}

}  // namespace benchsupport
