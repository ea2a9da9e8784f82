// libcurl's process-wide start, which is not thread-safe: every user of
// libcurl calls this on the thread that builds it, before any transfer.
#pragma once

namespace platform {

void CurlGlobalInit();

}  // namespace platform
