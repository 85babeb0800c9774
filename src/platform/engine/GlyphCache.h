// Glyphs of a font file at the pixel sizes asked for, made once with SDL2_ttf. A letter the
// font lacks comes from the first fallback font that has it (colour emoji, symbols), fitted to
// the main font's line; invisible marks (joiners, variation selectors) are blank and take no
// room, and a letter no font has shows as U+FFFD.
//
// With a renderer the glyph images are packed into a few atlas pages (textures), so that a
// whole text, and the solid quads around it, go out in one batched draw. Without a renderer
// the cache still answers metrics (advances, line heights): the UI lays out text headless.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/engine/MappedFile.h"
#include "platform/engine/Math.h"

struct SDL_Renderer;
struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;
struct SDL_Surface;

namespace engine {

struct Glyph {
    SDL_Texture* texture = nullptr;  // its atlas page; null for a blank or missing glyph
    int width = 0;                   // image size in pixels: the advance box, one line tall
    int height = 0;
    int advance = 0;
    Vec2 uv0, uv1;  // the image's corners on its page (0..1)
    bool color = false;  // a picture in its own colours (an emoji): drawn white, only its alpha
                         // follows the text
};

class GlyphCache {
public:
    static constexpr int kPageSize = 1024;
    // Pages kept before the cache starts over (the next frame makes what it needs again).
    static constexpr int kMaxPages = 6;

    // `renderer` may be null: metrics only. The fallback fonts are opened when first needed.
    GlyphCache(SDL_Renderer* renderer, std::string fontPath,
               std::vector<std::string> fallbackPaths = {});
    ~GlyphCache();
    GlyphCache(const GlyphCache&) = delete;
    GlyphCache& operator=(const GlyphCache&) = delete;

    // False when the font could not be opened (text is then left out).
    bool ok() const { return ok_; }
    // The glyph image, made on first use.
    const Glyph& Get(uint32_t codepoint, int pixelSize);
    // The advance alone, without making an image.
    int Advance(uint32_t codepoint, int pixelSize);
    int LineHeight(int pixelSize);
    // Pixels from the top of a glyph image (one line tall) down to the baseline.
    int Ascent(int pixelSize);

    // The uv of an opaque white texel of a page (every page has one), so that solid quads can
    // join a batch of text.
    Vec2 WhiteUv() const;
    // Drops every glyph when the pages are full; call between frames, never while a frame
    // holds glyphs. True when it started over.
    bool TrimIfFull();
    int pageCount() const { return static_cast<int>(pages_.size()); }
    // Changes whenever glyphs were dropped: pointers to glyphs kept by a caller are stale.
    uint64_t generation() const { return generation_; }

private:
    struct Page {
        SDL_Texture* texture = nullptr;
        int shelfX = 0, shelfY = 0, shelfH = 0;
    };
    struct Face {
        std::string path;
        // The font file, mapped once: every size is opened from it, and glyphs load from memory
        // instead of seeking in the file (three to four times faster), while only the parts
        // of it that were read take memory. Empty: opened by path.
        MappedFile file;
        bool read = false;
        // Pictures of one fixed size (colour emoji): opened once, scaled to the text.
        bool bitmap = false;
        // One font object for every size, set to the size asked for (each object of its own
        // costs some 200 KB, and the UI asks for a few dozen sizes); null when it did not open.
        TTF_Font* font = nullptr;
        int size = -1;
    };
    TTF_Font* Font(int pixelSize) { return Font(0, pixelSize); }
    TTF_Font* Font(size_t face, int pixelSize);
    static TTF_Font* Open(const Face& face, int pixelSize);
    // Opens the face's file once and tells a font of pictures from one of outlines.
    static void OpenFace(Face& face, bool fallback);
    // Where a letter's glyph comes from: the first face that has it, else the main font's
    // replacement character.
    struct Source {
        size_t face = 0;
        uint32_t codepoint = 0;
    };
    Source SourceOf(uint32_t codepoint);
    // How much a fallback face's glyph image is scaled to sit in the main font's line.
    float FitScale(size_t face, int pixelSize);
    // The glyph image of `face`, white (or in colour), one main-font line tall; null if none.
    SDL_Surface* Render(size_t face, uint32_t codepoint, int pixelSize);
    // Finds room for a w x h image; false when no page can take it.
    bool Place(int w, int h, Page** page, int* x, int* y);
    bool AddPage();

    SDL_Renderer* renderer_;
    std::vector<Face> faces_;  // the main font, then the fallbacks in order
    bool ok_ = false;
    bool ttfInited_ = false;
    std::unordered_map<uint32_t, Source> sources_;
    std::unordered_map<uint64_t, Glyph> glyphs_;
    std::unordered_map<uint64_t, int> advances_;
    std::vector<Page> pages_;
    bool full_ = false;
    uint64_t generation_ = 1;
};

// Decodes one UTF-8 code point at `i` and moves `i` past it (U+FFFD for a bad byte).
uint32_t NextCodepoint(const char* text, size_t size, size_t& i);

}  // namespace engine
