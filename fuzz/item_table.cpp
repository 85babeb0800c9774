// The item table: any JSON text through the table loader, and every row it takes printed.
#include <nlohmann/json.hpp>

#include "config/Tables.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto json = nlohmann::json::parse(data, data + size, nullptr, false);
    if (json.is_discarded()) return 0;
    Tables tables;
    std::string error;
    const bool loaded = tables.Load(
        [&json](const std::string&, std::string&) { return std::optional<nlohmann::json>(json); }, error);
    if (loaded == !error.empty()) std::abort();
    for (const Item& row : tables.TbItem.DataList()) {
        if (tables.TbItem.Get(row.Id) == nullptr) std::abort();
        (void)row.ToString();
    }
    return 0;
}
