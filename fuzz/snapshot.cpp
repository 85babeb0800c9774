// The level snapshot of a saved game: the loader refuses what the writer cannot produce, and
// what it takes reloads to the same bytes and runs through the sand tick and clear check.
#include "FuzzWorld.h"
#include "game/SandLevelCtrl.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    GameWorld& w = fuzz::World();
    const std::vector<uint8_t> bytes = fuzz::Bytes(data, size);
    fuzz::Reset(w);
    const bool built = w.levels->CreateLevelFromSave(bytes);
    if (built != SandLevelCtrl::SnapshotFault(bytes).empty()) fuzz::Broken("snapshot check and loader disagree");
    if (built) {
        if (w.logic->GetCurLevelData() != bytes) fuzz::Broken("a snapshot does not reload to itself");
        for (int k = 0; k < 3; ++k) w.logic->SandTick();
    }
    return 0;
}
