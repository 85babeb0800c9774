// The service as the HTTP server reaches it: one call (the operation its route names, the
// session ticket of its header, its JSON body, the caller's address) in, one answer (HTTP
// status and envelope) out. The body is decoded into the operation's request and the same
// Service method the embedded client calls answers it, so both ways in share every rule.
// This is the one place the server's threads enter the service: at once, through a pool of
// connections (changes one at a time on its writer, reads side by side on its readers).
#pragma once

#include <cstddef>
#include <string>

#include "platform/backend/Operation.h"
#include "platform/backend/ServicePool.h"

namespace backend {

struct EndpointCall {
    Operation op = Operation::GetTime;
    std::string ticket;  // "" for the login
    std::string body;
    std::string peer;  // the caller's address
};

struct EndpointAnswer {
    int status = 200;
    std::string body;
};

class ServiceEndpoint {
public:
    static constexpr size_t kMaxBodyBytes = 64 * 1024;
    static constexpr int kMaxJsonDepth = 32;

    // Opens (or seeds) the service's store in `options.dataDir`, as the embedded client does,
    // with `readers` connections for the reads.
    explicit ServiceEndpoint(ServiceOptions options, int readers = 4) : pool_(std::move(options), readers) {}

    bool Ready() const { return pool_.Ready(); }
    std::string Error() const { return pool_.Error(); }

    EndpointAnswer Answer(const EndpointCall& call);
    // For load balancers: whether the service is open; reads nothing, writes nothing.
    EndpointAnswer Health() const;
    // An answer that refuses the call with `error`.
    static EndpointAnswer Refuse(const BackendError& error);

private:
    ServicePool pool_;
};

}  // namespace backend
