// Who sends a call to the service, as the way in knows it. The transport fills it in, never
// from anything in the request: the HTTP server gives the peer's address as its socket saw it;
// in-process calls (the game's embedded service, the tools, tests) are local.
//
// The per-address and per-minute quotas count only callers from other machines: the embedded
// service and programs on the server's own machine (loopback: tests, the load test, the
// operator's tools) are the operator's own and never held back by them.
#pragma once

#include <string>
#include <utility>

namespace backend {

struct Caller {
    bool local = true;    // in-process
    std::string address;  // a remote peer's IP address as text ("203.0.113.7", "2001:db8::1")

    static Caller Local() { return {}; }
    // A peer whose address the socket could not tell is still a remote one (address "").
    static Caller Remote(std::string peerAddress) { return {false, std::move(peerAddress)}; }

    // In-process, or over the loopback interface of the server's own machine.
    bool OnThisMachine() const {
        return local || address == "::1" || address.rfind("127.", 0) == 0 || address.rfind("::ffff:127.", 0) == 0;
    }
};

}  // namespace backend
