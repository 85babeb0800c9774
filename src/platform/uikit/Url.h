// Item addresses: "ui://PACKAGE/NAME" or "ui://" + package id (8 characters) + item id.
#pragma once

#include <optional>
#include <string_view>

namespace uikit {

struct Url {
    std::string_view package;  // a package name or id
    std::string_view item;     // an item name or id
    bool byId = false;         // the id form

    static constexpr size_t kPackageIdLength = 8;
    static bool IsAddress(std::string_view s) { return s.substr(0, 5) == "ui://"; }
    // Nullopt when `s` is not an address.
    static std::optional<Url> Parse(std::string_view s) {
        if (!IsAddress(s)) return std::nullopt;
        s.remove_prefix(5);
        if (const size_t slash = s.find('/'); slash != std::string_view::npos) {
            if (slash == 0 || slash + 1 >= s.size()) return std::nullopt;
            return Url{s.substr(0, slash), s.substr(slash + 1), false};
        }
        if (s.size() <= kPackageIdLength) return std::nullopt;
        return Url{s.substr(0, kPackageIdLength), s.substr(kPackageIdLength), true};
    }
};

}  // namespace uikit
