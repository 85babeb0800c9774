/*
 * Finds the creator for an item by trying the address from UrlOf first and then the one built from
 * the package and item names. Registering an address again replaces its creator, and an empty
 * creator counts as none.
 */
#include "platform/uikit/Factory.h"

#include "platform/uikit/Package.h"

namespace uikit {

void Factory::Register(const std::string& url, Creator creator) {
    creators_[url] = std::move(creator);
}

const Factory::Creator* Factory::Find(const ComponentItem& item) const {
    for (const std::string& url :
         {item.package->UrlOf(item), "ui://" + item.package->name + "/" + item.name}) {
        const auto it = creators_.find(url);
        if (it != creators_.end() && it->second) return &it->second;
    }
    return nullptr;
}

}  // namespace uikit
