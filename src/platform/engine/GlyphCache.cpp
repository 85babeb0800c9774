/*
 * Turns code points into glyph images and metrics on demand and keeps the results per letter and
 * size. Get takes the advance, asks SourceOf which font draws the letter, lets Render make a
 * surface and Place find room on an atlas page, then uploads the pixels there. Each face has one
 * font object whose size changes from call to call, so code fetches it through Font right before
 * use. When the pages run out the cache grows past its limit and sets full_, and TrimIfFull later
 * drops all images at once.
 */
#include "platform/engine/GlyphCache.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/engine/Log.h"
#include "platform/engine/Utf8.h"

namespace engine {

namespace {

constexpr int kPad = 2;         // empty texels between glyphs: linear filtering must not bleed
constexpr int kWhiteBlock = 4;  // the opaque block in each page's top-left corner
// A CJK font collection is a few megabytes; a larger file is opened by its path instead.
constexpr size_t kMaxFontBytes = size_t{64} << 20;
constexpr uint32_t kReplacement = 0xFFFD;  // shown for a letter no font has

// The size fills the upper 32 bits and the letter the lower, so two pairs cannot collide: 'A'
// (0x41) at 32 pixels gives 0x2000000041.
uint64_t Key(uint32_t codepoint, int pixelSize) {
    return (static_cast<uint64_t>(pixelSize) << 32) | codepoint;
}

}  // namespace

GlyphCache::GlyphCache(SDL_Renderer* renderer, std::string fontPath,
                       std::vector<std::string> fallbackPaths)
    : renderer_(renderer) {
    if (fontPath.empty()) return;
    // SDL_ttf counts its users: every cache pairs its own init and quit.
    if (TTF_Init() != 0) {
        Log::Warning(std::string("Renderer: text is off, SDL_ttf failed: ") + TTF_GetError());
        return;
    }
    // Set only after a successful init, so that the destructor's TTF_Quit matches it.
    ttfInited_ = true;
    faces_.emplace_back().path = std::move(fontPath);
    for (std::string& path : fallbackPaths) faces_.emplace_back().path = std::move(path);
    // Opens the main font at once to learn whether text works at all; fallbacks wait until
    // SourceOf reaches them.
    ok_ = Font(32) != nullptr;
    if (!ok_) Log::Warning("Renderer: text is off, cannot open the font " + faces_[0].path);
}

// The cache must go before its renderer, because SDL_DestroyRenderer frees the renderer's textures
// itself.
GlyphCache::~GlyphCache() {
    for (Page& page : pages_)
        if (page.texture) SDL_DestroyTexture(page.texture);
    // Fonts opened from memory read from face.file, so they are closed here, before faces_ and its
    // mappings are destroyed, and before TTF_Quit.
    for (Face& face : faces_)
        if (face.font) TTF_CloseFont(face.font);
    if (ttfInited_) TTF_Quit();
}

// SDL_RWFromConstMem does not copy: face.file must stay in place for as long as the font is open.
// The 1 hands the stream to SDL_ttf, which closes it with the font.
TTF_Font* GlyphCache::Open(const Face& face, int pixelSize) {
    if (face.file.empty()) return TTF_OpenFontIndex(face.path.c_str(), pixelSize, 0);
    SDL_RWops* rw = SDL_RWFromConstMem(face.file.data(), static_cast<int>(face.file.size()));
    return rw ? TTF_OpenFontIndexRW(rw, 1, pixelSize, 0) : nullptr;
}

void GlyphCache::OpenFace(Face& face, bool fallback) {
    // Marked before the attempt, so a font that fails to open is not tried again for every letter.
    face.read = true;
    face.file = MappedFile(face.path, kMaxFontBytes);
    face.font = Open(face, 16);
    face.size = 16;
    if (!face.font || !fallback) return;
    // A font of fixed-size pictures answers every size with the same height.
    const int small = TTF_FontHeight(face.font);
    if (TTF_SetFontSize(face.font, 64) != 0) return;
    face.size = 64;
    // Outlines grow between 16 and 64 while fixed pictures keep one height. The main font is not
    // tested, so its bitmap flag stays false.
    face.bitmap = TTF_FontHeight(face.font) == small;
}

TTF_Font* GlyphCache::Font(size_t index, int pixelSize) {
    if (index >= faces_.size()) return nullptr;
    Face& face = faces_[index];
    if (!face.read) OpenFace(face, index > 0);
    if (!face.font) return nullptr;
    if (face.bitmap) pixelSize = 0;  // its one size of pictures
    if (face.size != pixelSize) {
        // A size set on the object is the size it was opened at: the same metrics and glyphs.
        if (TTF_SetFontSize(face.font, pixelSize) != 0) {
            // No request equals -1, so the next call sets the size again instead of relying on an
            // unknown state.
            face.size = -1;
            return nullptr;
        }
        face.size = pixelSize;
    }
    return face.font;
}

// ASCII goes straight to the main font without a lookup. Other letters try the faces in order,
// opening them as needed, and the answer is remembered, including the replacement for a letter
// found nowhere. The probe leaves the face's font object at size 32.
GlyphCache::Source GlyphCache::SourceOf(uint32_t codepoint) {
    if (codepoint < 0x80) return {0, codepoint};
    if (auto it = sources_.find(codepoint); it != sources_.end()) return it->second;
    Source source{0, kReplacement};
    for (size_t f = 0; f < faces_.size(); ++f)
        if (TTF_Font* font = Font(f, 32); font && TTF_GlyphIsProvided32(font, codepoint)) {
            source = {f, codepoint};
            break;
        }
    sources_.emplace(codepoint, source);
    return source;
}

// Outline fonts already follow the requested size and get 1. For pictures 128 pixels high and a
// main line of 32, the scale is 32 / 128 = 0.25.
float GlyphCache::FitScale(size_t face, int pixelSize) {
    TTF_Font* font = face > 0 && faces_[face].bitmap ? Font(face, pixelSize) : nullptr;
    return font ? static_cast<float>(LineHeight(pixelSize)) /
                      static_cast<float>(TTF_FontHeight(font))
                : 1.0f;
}

int GlyphCache::LineHeight(int pixelSize) {
    TTF_Font* font = ok_ ? Font(pixelSize) : nullptr;
    return font ? TTF_FontHeight(font) : pixelSize;
}

int GlyphCache::Ascent(int pixelSize) {
    TTF_Font* font = ok_ ? Font(pixelSize) : nullptr;
    return font ? TTF_FontAscent(font) : pixelSize;
}

int GlyphCache::Advance(uint32_t codepoint, int pixelSize) {
    const uint64_t key = Key(codepoint, pixelSize);
    if (auto it = advances_.find(key); it != advances_.end()) return it->second;
    int advance = 0;
    if (ok_ && !IsInvisible(codepoint)) {
        const Source source = SourceOf(codepoint);
        int minx = 0, maxx = 0, miny = 0, maxy = 0;
        if (TTF_Font* font = Font(source.face, pixelSize);
            !font ||
            TTF_GlyphMetrics32(font, source.codepoint, &minx, &maxx, &miny, &maxy, &advance) != 0)
            advance = 0;
        // Scaled like the image so that layout and drawing agree: a picture's advance of 136 at
        // scale 0.25 becomes 34.
        advance = static_cast<int>(
            std::lround(static_cast<float>(advance) * FitScale(source.face, pixelSize)));
    }
    advances_.emplace(key, advance);
    return advance;
}

Vec2 GlyphCache::WhiteUv() const {
    // 2 / 1024 is the middle of the 4 x 4 block, so linear filtering blends white texels alone.
    constexpr float uv = static_cast<float>(kWhiteBlock / 2) / kPageSize;
    return {uv, uv};
}

bool GlyphCache::AddPage() {
    SDL_Texture* texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32,
                                             SDL_TEXTUREACCESS_STATIC, kPageSize, kPageSize);
    if (!texture) {
        Log::Error(std::string("Renderer: cannot create a glyph page: ") + SDL_GetError());
        return false;
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    // Textures start with undefined texels: clear the page, then put in the white block.
    std::vector<uint32_t> clear(static_cast<size_t>(kPageSize) * kPageSize, 0u);
    for (int y = 0; y < kWhiteBlock; ++y)
        for (int x = 0; x < kWhiteBlock; ++x) clear[static_cast<size_t>(y) * kPageSize + x] = ~0u;
    SDL_UpdateTexture(texture, nullptr, clear.data(), kPageSize * 4);
    Page page;
    page.texture = texture;
    // The first shelf starts at x = 6, right of the white block, and counts the block's height, so
    // no glyph overwrites it.
    page.shelfX = kWhiteBlock + kPad;
    page.shelfY = 0;
    page.shelfH = kWhiteBlock;
    pages_.push_back(page);
    return true;
}

// Fills the last page in rows, left to right. On a fresh page a 100 x 40 image lands at (6, 0),
// shelfX becomes 108, and the next shelf starts at y = 42. The returned page points into pages_,
// so it holds only until another page is added.
bool GlyphCache::Place(int w, int h, Page** page, int* x, int* y) {
    if (w + kPad > kPageSize || h + kPad > kPageSize) return false;
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (!pages_.empty()) {
            Page& p = pages_.back();
            if (p.shelfX + w + kPad > kPageSize) {  // next shelf
                p.shelfY += p.shelfH + kPad;
                p.shelfX = 0;
                p.shelfH = 0;
            }
            if (p.shelfY + h + kPad <= kPageSize) {
                *page = &p;
                *x = p.shelfX;
                *y = p.shelfY;
                p.shelfX += w + kPad;
                p.shelfH = std::max(p.shelfH, h);
                return true;
            }
        }
        // The limit is soft: with six pages in use a seventh is still made, because glyphs already
        // handed out for this frame must keep their textures. The flag leaves the cleanup to
        // TrimIfFull.
        if (static_cast<int>(pages_.size()) >= kMaxPages) full_ = true;
        if (!AddPage()) return false;
    }
    return false;
}

bool GlyphCache::TrimIfFull() {
    if (!full_) return false;
    // Glyphs point at the textures destroyed next, so they go too. advances_ and sources_ do not
    // depend on pages and stay.
    glyphs_.clear();
    for (Page& page : pages_)
        if (page.texture) SDL_DestroyTexture(page.texture);
    pages_.clear();
    full_ = false;
    ++generation_;
    return true;
}

// The caller frees the returned surface. Main-font images are returned unchanged; fallback images
// are refitted below.
SDL_Surface* GlyphCache::Render(size_t face, uint32_t codepoint, int pixelSize) {
    TTF_Font* font = Font(face, pixelSize);
    // Blended glyphs are white; the draw tints them through the vertex colour.
    SDL_Surface* s =
        font ? TTF_RenderGlyph32_Blended(font, codepoint, {255, 255, 255, 255}) : nullptr;
    SDL_Surface* rgba = s ? SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
    if (s) SDL_FreeSurface(s);
    if (!rgba || face == 0) return rgba;
    // A fallback's image, scaled when it is a picture, goes into a main-font line with its
    // baseline on the main font's.
    const float scale = FitScale(face, pixelSize);
    const int w = std::max(1, static_cast<int>(std::lround(static_cast<float>(rgba->w) * scale)));
    const int h = std::max(1, static_cast<int>(std::lround(static_cast<float>(rgba->h) * scale)));
    // scaled is either rgba itself or a new surface that replaces it; rgba is freed only in the
    // second case, so the single free at the end fits both.
    SDL_Surface* scaled = rgba;
    if (w != rgba->w || h != rgba->h) {
        scaled = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
        if (scaled && SDL_SoftStretchLinear(rgba, nullptr, scaled, nullptr) != 0) {
            SDL_FreeSurface(scaled);
            scaled = nullptr;
        }
        SDL_FreeSurface(rgba);
    }
    SDL_Surface* line = scaled ? SDL_CreateRGBSurfaceWithFormat(0, w, LineHeight(pixelSize), 32,
                                                                SDL_PIXELFORMAT_RGBA32)
                               : nullptr;
    if (line) {
        // With a main ascent of 30 and a scaled fallback ascent of 25, the image starts 5 pixels
        // down. A taller fallback gives a negative offset, and the blit clips what falls outside
        // the line.
        const float ascent = static_cast<float>(TTF_FontAscent(Font(face, pixelSize))) * scale;
        SDL_Rect to{
            0, static_cast<int>(std::lround(static_cast<float>(Ascent(pixelSize)) - ascent)), w, h};
        SDL_SetSurfaceBlendMode(scaled, SDL_BLENDMODE_NONE);  // copied as it is, alpha and all
        SDL_BlitSurface(scaled, nullptr, line, &to);
    }
    if (scaled) SDL_FreeSurface(scaled);
    return line;
}

// The reference survives later insertions, as unordered_map does not move its elements, but not
// TrimIfFull.
const Glyph& GlyphCache::Get(uint32_t codepoint, int pixelSize) {
    const uint64_t key = Key(codepoint, pixelSize);
    if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;
    Glyph glyph;
    glyph.advance = Advance(codepoint, pixelSize);
    const Source source = ok_ ? SourceOf(codepoint) : Source{};
    SDL_Surface* rgba = ok_ && renderer_ && !IsInvisible(codepoint)
                            ? Render(source.face, source.codepoint, pixelSize)
                            : nullptr;
    Page* page = nullptr;
    int x = 0, y = 0;
    if (rgba && rgba->w > 0 && rgba->h > 0 && Place(rgba->w, rgba->h, &page, &x, &y)) {
        const SDL_Rect dst{x, y, rgba->w, rgba->h};
        SDL_UpdateTexture(page->texture, &dst, rgba->pixels, rgba->pitch);
        glyph.texture = page->texture;
        glyph.width = rgba->w;
        glyph.height = rgba->h;
        glyph.color = faces_[source.face].bitmap;
        constexpr float inv = 1.0f / kPageSize;
        glyph.uv0 = {static_cast<float>(x) * inv, static_cast<float>(y) * inv};
        glyph.uv1 = {static_cast<float>(x + rgba->w) * inv, static_cast<float>(y + rgba->h) * inv};
    }
    if (rgba) SDL_FreeSurface(rgba);
    // Stored even without an image, so a blank or failed glyph keeps its advance and is not
    // rendered again on each call.
    return glyphs_.emplace(key, glyph).first->second;
}

// Needs i < size, as the first byte is read unchecked. Each call moves i forward, so a loop over
// the text ends. E2 82 AC gives 2, then 0x82, then 0x20AC, six bits per following byte.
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
    // The sequence would run past the end: the rest of the text becomes one U+FFFD.
    if (i + static_cast<size_t>(extra) >= size) {
        i = size;
        return 0xFFFD;
    }
    for (int k = 1; k <= extra; ++k) {
        const uint8_t b = byte(i + static_cast<size_t>(k));
        if ((b & 0xC0) != 0x80) {
            // Stops at the offending byte, not after it, so that byte is decoded next: C3 41 gives
            // U+FFFD and then 'A'.
            i += static_cast<size_t>(k);
            return 0xFFFD;
        }
        cp = (cp << 6) | (b & 0x3Fu);
    }
    i += static_cast<size_t>(extra) + 1;
    return cp;
}

}  // namespace engine
