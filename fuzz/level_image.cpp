// A level picture: decoded with the well's limits, then used as the guide level, as a built-in
// daily level (with today's digits stamped over its markers) and, when it can be, as the
// digit strip. The chunk checksums are put right first, so that changed bytes reach the
// decoder instead of stopping at the checksum test.
#include <zlib.h>

#include "FuzzWorld.h"
#include "game/Config.h"
#include "game/SandLevelCtrl.h"
#include "platform/engine/Image.h"

namespace {

void FixChunkChecksums(std::vector<uint8_t>& png) {
    size_t pos = 8;
    while (pos + 12 <= png.size()) {
        const uint32_t length = uint32_t{png[pos]} << 24 | uint32_t{png[pos + 1]} << 16 |
                                uint32_t{png[pos + 2]} << 8 | png[pos + 3];
        if (length > png.size() - pos - 12) return;
        const uLong crc = crc32(0, png.data() + pos + 4, static_cast<uInt>(length + 4));
        uint8_t* out = png.data() + pos + 8 + length;
        for (int k = 0; k < 4; ++k) out[k] = static_cast<uint8_t>(crc >> (24 - 8 * k));
        pos += 12 + length;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    GameWorld& w = fuzz::World();
    std::vector<uint8_t> png = fuzz::Bytes(data, size);
    FixChunkChecksums(png);
    const auto image = engine::Image::DecodePng(png, "fuzz.png", {10 * Config::width, Config::height});
    if (!image) return 0;
    fuzz::Reset(w);
    SandLevelCtrl& levels = *w.levels;
    // The shipped images, put back after every input.
    static const std::vector<engine::Image> keptLevels = levels.imageLevel;
    static const engine::Image keptDigits = levels.imageDataNum, keptGuide = levels.imageGuide;
    if (levels.LoadImages(keptLevels, keptDigits, *image)) levels.CreateGuideLevel();
    fuzz::Reset(w);
    w.account.curDataTime = {2026, 12, 25};
    if (levels.LoadImages({*image, *image, *image}, keptDigits, keptGuide)) levels.CreateNewLevel();
    fuzz::Reset(w);
    if (levels.LoadImages(keptLevels, *image, keptGuide)) levels.CreateNewLevel();
    if (!SandLevelCtrl::SnapshotFault(w.logic->GetCurLevelData()).empty()) fuzz::Broken("bad snapshot");
    fuzz::Reset(w);
    if (!levels.LoadImages(keptLevels, keptDigits, keptGuide)) fuzz::Broken("the shipped images no longer load");
    return 0;
}
