// The backend's daily level value. The first byte picks what the rest is:
//   'V': a title-data value (JSON, Base64, gzip), read as the game reads it, then built;
//   any other: raw level bytes, which go through the encoder and back first.
#include "FuzzWorld.h"
#include "game/SandLevelCtrl.h"
#include "services/DailyLevelValue.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    GameWorld& w = fuzz::World();
    const std::vector<uint8_t> rest = fuzz::Bytes(data + 1, size - 1);
    std::string error;
    std::optional<std::vector<uint8_t>> level;
    if (data[0] == 'V') {
        level = DailyLevelValue::Decode(std::string(rest.begin(), rest.end()), error);
    } else {
        level = DailyLevelValue::Decode(DailyLevelValue::Encode(rest), error);
        if (level.has_value() != DailyLevelValue::LevelDataFault(rest).empty())
            fuzz::Broken("the decoder refuses what the encoder wrote, or takes what it should not");
        if (level && *level != rest) fuzz::Broken("the value does not decode to its level");
    }
    if (!level) return 0;
    fuzz::Reset(w);
    if (!w.levels->CreateLevelFromServer(*level)) fuzz::Broken("a decoded level is refused");
    w.logic->SandTick();
    return 0;
}
