#include "platform/engine/GlyphCache.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <utility>

#include "platform/engine/Log.h"

namespace engine {

GlyphCache::GlyphCache(SDL_Renderer* renderer, std::string fontPath)
    : renderer_(renderer), path_(std::move(fontPath)) {
    if (path_.empty() || !renderer_) return;
    if (!TTF_WasInit()) {
        if (TTF_Init() != 0) {
            Log::Warning(std::string("Renderer: text is off, SDL_ttf failed: ") + TTF_GetError());
            return;
        }
        ttfInited_ = true;
    }
    ok_ = Font(32) != nullptr;
    if (!ok_) Log::Warning("Renderer: text is off, cannot open the font " + path_);
}

GlyphCache::~GlyphCache() {
    for (auto& [key, glyph] : glyphs_)
        if (glyph.texture) SDL_DestroyTexture(glyph.texture);
    for (auto& [size, font] : fonts_)
        if (font) TTF_CloseFont(font);
    if (ttfInited_) TTF_Quit();
}

TTF_Font* GlyphCache::Font(int pixelSize) {
    auto it = fonts_.find(pixelSize);
    if (it != fonts_.end()) return it->second;
    TTF_Font* font = TTF_OpenFontIndex(path_.c_str(), pixelSize, 0);
    fonts_[pixelSize] = font;
    return font;
}

int GlyphCache::LineHeight(int pixelSize) {
    TTF_Font* font = ok_ ? Font(pixelSize) : nullptr;
    return font ? TTF_FontHeight(font) : pixelSize;
}

const Glyph& GlyphCache::Get(uint32_t codepoint, int pixelSize) {
    const uint64_t key = (static_cast<uint64_t>(pixelSize) << 32) | codepoint;
    auto it = glyphs_.find(key);
    if (it != glyphs_.end()) return it->second;
    Glyph glyph;
    TTF_Font* font = ok_ ? Font(pixelSize) : nullptr;
    if (font) {
        int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
        if (TTF_GlyphMetrics32(font, codepoint, &minx, &maxx, &miny, &maxy, &advance) == 0)
            glyph.advance = advance;
        // Blended glyphs are white; the draw tints them through the texture colour.
        if (SDL_Surface* s = TTF_RenderGlyph32_Blended(font, codepoint, {255, 255, 255, 255})) {
            glyph.width = s->w;
            glyph.height = s->h;
            glyph.texture = SDL_CreateTextureFromSurface(renderer_, s);
            if (glyph.texture) {
                SDL_SetTextureBlendMode(glyph.texture, SDL_BLENDMODE_BLEND);
                SDL_SetTextureScaleMode(glyph.texture, SDL_ScaleModeLinear);
            }
            SDL_FreeSurface(s);
        }
    }
    return glyphs_.emplace(key, glyph).first->second;
}

uint32_t NextCodepoint(const char* text, size_t size, size_t& i) {
    const auto byte = [&](size_t k) { return static_cast<uint8_t>(text[k]); };
    const uint8_t b0 = byte(i);
    int extra = 0;
    uint32_t cp = 0;
    if (b0 < 0x80) {
        cp = b0;
    } else if ((b0 & 0xE0) == 0xC0) {
        cp = b0 & 0x1Fu;
        extra = 1;
    } else if ((b0 & 0xF0) == 0xE0) {
        cp = b0 & 0x0Fu;
        extra = 2;
    } else if ((b0 & 0xF8) == 0xF0) {
        cp = b0 & 0x07u;
        extra = 3;
    } else {
        ++i;
        return 0xFFFD;
    }
    if (i + static_cast<size_t>(extra) >= size) {
        i = size;
        return 0xFFFD;
    }
    for (int k = 1; k <= extra; ++k) {
        const uint8_t b = byte(i + static_cast<size_t>(k));
        if ((b & 0xC0) != 0x80) {
            i += static_cast<size_t>(k);
            return 0xFFFD;
        }
        cp = (cp << 6) | (b & 0x3Fu);
    }
    i += static_cast<size_t>(extra) + 1;
    return cp;
}

}  // namespace engine
