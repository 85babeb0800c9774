#include "game/SandGroupCtrl.h"

#include "game/GameLogicMain.h"
#include "game/SandBlock.h"
#include "services/ConfigCtrl.h"

namespace {

// [column from the left][row from the top].
std::vector<std::vector<engine::Color>> ReadPixels(const engine::Image& image) {
    std::vector<std::vector<engine::Color>> out(static_cast<size_t>(image.width()));
    for (int i = 0; i < image.width(); ++i) {
        out[static_cast<size_t>(i)].resize(static_cast<size_t>(image.height()));
        for (int r = 0; r < image.height(); ++r)
            out[static_cast<size_t>(i)][static_cast<size_t>(image.height() - 1 - r)] =
                image.PixelFromBottom(i, r);
    }
    return out;
}

}  // namespace

SandGroupCtrl::SandGroupCtrl(GameLogicMain& logic, ConfigCtrl& config)
    : logic_(logic), config_(config) {}

bool SandGroupCtrl::LoadImages(const std::vector<engine::Image>& shapes,
                               const engine::Image& palette) {
    BockItems.clear();
    for (const engine::Image& img : shapes) BockItems.push_back({img, {}});
    imagePalette = palette;
    return !BockItems.empty() && palette.width() >= 4 && palette.height() >= 4;
}

void SandGroupCtrl::Start() {
    for (BockTypeItem& item : BockItems) item.pixelColors = ReadPixels(item.image);
    pixelPalette = ReadPixels(imagePalette);
}

engine::Color SandGroupCtrl::PaletteColor(int shade, Config::ColorTYPE color) const {
    const auto c = static_cast<size_t>(color);
    const auto s = static_cast<size_t>(shade);
    if (s >= pixelPalette.size() || c >= pixelPalette[s].size()) return engine::Color::White();
    return pixelPalette[s][c];
}

void SandGroupCtrl::MatchSpeedDown() {
    speed = matchSpeed;
    matchSpeedLastTime = config_.matchSpeedTime;
}
