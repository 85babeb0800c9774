#include "game/SandLevelCtrl.h"

void SandLevelCtrl::CreateGuideLevel() { calls.push_back("CreateGuideLevel"); }

void SandLevelCtrl::CreateNewLevel() { calls.push_back("CreateNewLevel"); }

void SandLevelCtrl::CreateLevelFromServer(const std::vector<uint8_t>& levelData) {
    calls.push_back("CreateLevelFromServer " + std::to_string(levelData.size()));
}

void SandLevelCtrl::CreateLevelFromSave(const std::vector<uint8_t>& levelData) {
    calls.push_back("CreateLevelFromSave " + std::to_string(levelData.size()));
}
