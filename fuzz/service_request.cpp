// A request to the service's HTTP way in, as hostile as it comes: the first byte picks the
// operation, the rest is its body. The answer is always the envelope, with the status its
// "code" names, and the service keeps answering.
#include <stdlib.h>

#include <filesystem>
#include <memory>

#include "build_settings.h"
#include "platform/backend/RecordJson.h"
#include "platform/backend/ServiceEndpoint.h"

namespace {

struct Endpoint {
    std::string dir;
    std::unique_ptr<backend::ServiceEndpoint> endpoint;
    std::string ticket;

    Endpoint() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "sandwell-fuzz-XXXXXX").string();
        dir = mkdtemp(pattern.data());
        endpoint = std::make_unique<backend::ServiceEndpoint>(
            backend::ServiceOptions{dir,
                                    std::string(build_settings::kAssetDir) + "/backend",
                                    build_settings::kBackendTitleId,
                                    {}});
        const std::string login = std::string(R"({"TitleId":")") + build_settings::kBackendTitleId +
                                  R"(","CustomId":"fuzz","CreateAccount":true})";
        const backend::EndpointAnswer answer =
            endpoint->Answer({backend::Operation::LoginWithCustomID, "", login, ""});
        ticket = backend::Json::parse(answer.body)["data"]["SessionTicket"];
    }
    ~Endpoint() {
        endpoint.reset();
        std::filesystem::remove_all(dir);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    static Endpoint e;
    const auto op = static_cast<backend::Operation>(data[0] % backend::kOperationCount);
    const std::string body(reinterpret_cast<const char*>(data + 1), size - 1);
    const backend::EndpointAnswer answer = e.endpoint->Answer({op, e.ticket, body, "127.0.0.1"});
    const backend::Json envelope = backend::Json::parse(answer.body, nullptr, false);
    if (!envelope.is_object() || envelope.value("code", 0) != answer.status) abort();
    return 0;
}
