// A link opener that only records the links the app opened, in order.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/links/LinkOpener.h"

namespace testsupport {

class FakeLinkOpener final : public platform::LinkOpener {
public:
    void OpenURL(std::string_view url) override { links.emplace_back(url); }

    std::vector<std::string> links;
};

}  // namespace testsupport
