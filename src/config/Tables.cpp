#include "config/Tables.h"

bool Tables::Load(const Loader& loader, std::string& error) {
    static const std::string kItemFile = "item_tbitem";
    std::string detail;
    const std::optional<nlohmann::json> json = loader(kItemFile, detail);
    if (!json) {
        error = detail;
        return false;
    }
    std::optional<::TbItem> items = ::TbItem::Deserialize(*json, detail);
    if (!items) {
        error = kItemFile + ": " + detail;
        return false;
    }
    TbItem = std::move(*items);
    // No table refers to another, so there are no references to resolve.
    return true;
}
