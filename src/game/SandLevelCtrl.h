// Builds the starting sand of a game: the guide level, the built-in daily level, the
// backend's daily level and a saved game's level. For now it records which one was asked
// for; the builders come with the level work.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/Component.h"

class SandLevelCtrl : public engine::Component {
public:
    void CreateGuideLevel();
    void CreateNewLevel();
    void CreateLevelFromServer(const std::vector<uint8_t>& levelData);
    void CreateLevelFromSave(const std::vector<uint8_t>& levelData);

    std::vector<std::string> calls;
};
