// Glyph textures of one font file at the pixel sizes asked for, made once with SDL2_ttf
// and kept for the renderer that owns the cache.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>

struct SDL_Renderer;
struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;

namespace engine {

struct Glyph {
    SDL_Texture* texture = nullptr;  // null for a blank or missing glyph
    int width = 0;
    int height = 0;
    int advance = 0;
};

class GlyphCache {
public:
    GlyphCache(SDL_Renderer* renderer, std::string fontPath);
    ~GlyphCache();
    GlyphCache(const GlyphCache&) = delete;
    GlyphCache& operator=(const GlyphCache&) = delete;

    // False when the font could not be opened (text is then left out).
    bool ok() const { return ok_; }
    const Glyph& Get(uint32_t codepoint, int pixelSize);
    int LineHeight(int pixelSize);

private:
    TTF_Font* Font(int pixelSize);

    SDL_Renderer* renderer_;
    std::string path_;
    bool ok_ = false;
    bool ttfInited_ = false;
    std::unordered_map<int, TTF_Font*> fonts_;
    std::unordered_map<uint64_t, Glyph> glyphs_;
};

// Decodes one UTF-8 code point at `i` and moves `i` past it (U+FFFD for a bad byte).
uint32_t NextCodepoint(const char* text, size_t size, size_t& i);

}  // namespace engine
