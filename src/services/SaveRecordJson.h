// The saved-game record as JSON text, as the save files hold it (before encryption).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "services/SaveData.h"

class SaveRecordJson {
public:
    // The record as JSON text, members in the record's order; the Static cells only when
    // there are some.
    static std::string Write(const SaveData& record);
    // The record from JSON text; absent members keep their defaults. nullopt, with the
    // reason in `why`, for text that is not such a record.
    static std::optional<SaveData> Read(std::string_view text, std::string& why);
};
