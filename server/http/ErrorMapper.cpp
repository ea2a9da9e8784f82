/*
 * Turns an exception into a log note and a bare error reply. MapFailure picks the status by the
 * exception's type, and SetErrorReply writes the body, which is the same for each status.
 */
#include "server/http/ErrorMapper.h"

#include <httplib.h>

#include "codec/PacketRecords.h"
#include "codec/RecordJson.h"
#include "server/db/SqlDatabase.h"
#include "server/http/RequestLog.h"
#include "server/service/ServiceRefusal.h"

namespace vestiqora::server {

namespace {

// With no default case a compiler can warn about a kind left out; the 500 after the switch covers
// a value outside the enum.
int StatusOf(RefusalKind kind) {
    switch (kind) {
        case RefusalKind::BadRequest:
            return 400;
        case RefusalKind::Unauthorized:
            return 401;
        case RefusalKind::Forbidden:
            return 403;
    }
    return 500;
}

}  // namespace

void SetErrorReply(httplib::Response& response, int status) {
    response.status = status;
    response.set_content(codec::EncodeWireBody(codec::RecvUserInfoRegist{"error", ""}), "text/plain");
}

void MapFailure(std::exception_ptr failure, httplib::Response& response) {
    try {
        // Rethrowing recovers the type for the clauses below. StoreError is itself a
        // std::exception, so its clause must stand before the general one to get its "storage: "
        // note.
        std::rethrow_exception(failure);
    } catch (const ServiceRefusal& refusal) {
        RequestLog::Note(refusal.what());
        SetErrorReply(response, StatusOf(refusal.kind));
    } catch (const StoreError& e) {
        RequestLog::Note(std::string("storage: ") + e.what());
        SetErrorReply(response, 500);
    } catch (const std::exception& e) {
        RequestLog::Note(std::string("failure: ") + e.what());
        SetErrorReply(response, 500);
    } catch (...) {
        RequestLog::Note("failure");
        SetErrorReply(response, 500);
    }
}

}  // namespace vestiqora::server
