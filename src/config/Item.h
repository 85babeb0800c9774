// One row of the item table: an item the player can own, a skill item or a gift container.
#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>

namespace item {

enum class EQuality : int32_t { WHITE = 1, BLUE = 2, PURPLE = 3, RED = 4 };

// The skill an item triggers; the numbers equal those of Config::SkillType.
enum class SkillType : int32_t {
    NOTSKILL = 0,
    CIRCLEBOOM = 1,
    HORIZONTALBOOM = 2,
    PORTRAITBOOM = 3,
    BLOCKBOOM = 4,
    COLORBOOM = 5,
    COLORCHANGEYELLOW = 6,
    COLORCHANGEGREEN = 7,
    COLORCHANGERED = 8,
    COLORCHANGEPURPLE = 9,
};

}  // namespace item

class Item {
public:
    int32_t Id = 0;
    std::string Name;
    std::string Desc;
    item::EQuality Quality = item::EQuality::WHITE;
    std::string Url;
    item::SkillType SkillType = item::SkillType::NOTSKILL;

    // Reads one row: "id", "name", "desc", "quality", "url", "skill_type", each present with
    // its JSON type (numbers for id, quality and skill_type, taken as 32-bit integers).
    // Other members are ignored. On failure `error` names the member that is wrong.
    static std::optional<Item> DeserializeItem(const nlohmann::json& json, std::string& error);

    // "{ id:1,name:A,desc:B,quality:BLUE,url:U,skillType:COLORBOOM,}"
    std::string ToString() const;
};
