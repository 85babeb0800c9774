// The palette [shade][colour] of the sand colours, and turning a colour back into a
// palette position.
#pragma once

#include <optional>
#include <vector>

#include "game/Config.h"
#include "platform/engine/Math.h"

using Palette = std::vector<std::vector<engine::Color>>;

struct PalettePos {
    int shade = 0;
    int color = 0;
    int code() const { return shade + 4 * color; }
};

// The colour of a shade (0 to 3) and a sand colour; opaque white outside the palette.
inline engine::Color PaletteEntry(const Palette& palette, int shade, Config::ColorTYPE color) {
    const auto c = static_cast<size_t>(color);
    const auto s = static_cast<size_t>(shade);
    if (s >= palette.size() || c >= palette[s].size()) return engine::Color::White();
    return palette[s][c];
}

// Two colours are the same when the squared differences of their components sum below 1e-10.
inline bool SameColor(engine::Color a, engine::Color b) {
    const float dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b, da = a.a - b.a;
    return dr * dr + dg * dg + db * db + da * da < 9.9999994e-11f;
}

// Looks through the palette [shade][colour] shade by shade; within a shade the first equal
// colour counts, and a later shade that matches overrides an earlier one. Nullopt when no
// entry is equal.
inline std::optional<PalettePos> PaletteSearch(const Palette& palette, engine::Color c) {
    std::optional<PalettePos> found;
    for (size_t s = 0; s < palette.size() && s < 4; ++s) {
        for (size_t k = 0; k < palette[s].size() && k < 4; ++k) {
            if (SameColor(c, palette[s][k])) {
                found = PalettePos{static_cast<int>(s), static_cast<int>(k)};
                break;
            }
        }
    }
    return found;
}
