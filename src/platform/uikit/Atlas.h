// The UI's images packed into a few pages, so that most of a screen draws from one texture in
// one batch. Every shared page holds a white block (solid fills join its batch); page 0 also
// holds an anti-aliased disc (the corners of rounded rectangles).
//
// Loading a package only registers its decoded pictures; a picture joins a page the first time
// it is drawn. So the pages fill in the order the screens need them, the first screen draws
// from a page or two, and only what was drawn has been copied into a texture. Pages are kept
// in memory; their textures are made on first use, in colour and in grey (for greyed
// elements), and take later pictures as rectangles.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "platform/engine/Image.h"
#include "platform/engine/Renderer.h"

namespace uikit {

struct AtlasRegion {
    int page = -1;
    int x = 0, y = 0, w = 0, h = 0;
};

class Atlas {
public:
    static constexpr int kPageSize = 1024;
    static constexpr int kDiscSize = 128;

    Atlas();
    ~Atlas();
    Atlas(const Atlas&) = delete;
    Atlas& operator=(const Atlas&) = delete;

    // A decoded picture, kept until it is first drawn; its number for Place.
    int AddImage(engine::RgbaPixels pixels);
    // The picture on its page, placed there on first use; null for an unknown number or an
    // empty picture.
    const AtlasRegion* Place(int image);

    const AtlasRegion& disc() const { return disc_; }
    int pageCount() const { return static_cast<int>(pages_.size()); }
    // Texture coordinates of a point of a page, in texels.
    engine::Vec2 Uv(int page, float x, float y) const;
    // The page as a texture of `renderer`, made or brought up to date as needed.
    const engine::UiTexture& Texture(int page, bool grey, engine::Renderer& renderer);

private:
    struct Free {
        void operator()(uint8_t* p) const { std::free(p); }
    };
    // Texels changed since the texture last took them: a rectangle, empty when x1 <= x0.
    struct Dirty {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        void Add(int x, int y, int w, int h);
    };
    struct Variant {
        engine::UiTexture texture;
        Dirty dirty;
    };
    struct Page {
        int width = 0, height = 0;
        // Zeroed by the system as it is first touched (calloc), not all at once.
        std::unique_ptr<uint8_t[], Free> shared;
        engine::RgbaPixels own;  // a page of one large image
        uint8_t* pixels() const { return shared ? shared.get() : const_cast<uint8_t*>(own.bytes.data()); }
        int shelfX = 0, shelfY = 0, shelfH = 0;
        int whiteX = -1, whiteY = -1;  // the white block; -1 on a page of one large image
        uint64_t textureOwner = 0;     // serial of the renderer the textures belong to
        Variant color, grey;
    };
    struct Entry {
        engine::RgbaPixels pixels;  // until placed
        AtlasRegion region;         // page -1 until placed
    };
    int NewPage();
    bool PlaceOnPage(Page& page, int w, int h, int* x, int* y);
    // Puts decoded pixels on a shared page with room, or on a page of their own.
    AtlasRegion Put(engine::RgbaPixels pixels);
    void Blit(Page& page, int x, int y, const engine::RgbaPixels& image);
    void Upload(Page& page, Variant& variant, engine::Renderer& renderer);

    std::vector<Page> pages_;
    std::vector<Entry> images_;
    AtlasRegion disc_;
};

}  // namespace uikit
