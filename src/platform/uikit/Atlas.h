// The UI's images packed into a few pages, so that most of a screen draws from one texture in
// one batch. Every shared page holds a white block (solid fills join its batch); page 0 also
// holds an anti-aliased disc (the corners of rounded rectangles).
//
// Loading a package only registers its pictures, each kept as its PNG file (checked whole at
// load). A picture joins a page the first time it is drawn, so the pages fill in the order the
// screens need them and the first screen draws from a page or two. A page lives in its
// textures only, in colour and in grey (for greyed elements), each made on first use: a
// texture takes the page's pictures by decoding them one at a time, and a new texture (the
// grey one, or the first of a new renderer) decodes them all again. No page is kept in memory.
// The pictures of a screen that comes up can be decoded together beforehand (Prefetch), on
// worker threads, and wait for their texture.
#pragma once

#include <cstddef>
#include <cstdint>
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

    // A picture made in code, kept as its pixels; its number for Place.
    int AddImage(engine::RgbaPixels pixels);
    // A picture kept as its checked PNG file, decoded whenever a texture takes it.
    int AddPng(engine::CheckedPng png);
    // The picture on its page, placed there on first use; null for an unknown number or an
    // empty picture.
    const AtlasRegion* Place(int image);
    // Decodes together, on worker threads, those of `images` that no page holds yet, to wait
    // until a texture takes them; what an earlier call decoded and no texture took is dropped.
    // A picture dropped so is not decoded ahead again (a screen shown again shows it hidden
    // again, most likely); it decodes when it is first drawn.
    void Prefetch(const std::vector<int>& images);

    const AtlasRegion& disc() const { return disc_; }
    int pageCount() const { return static_cast<int>(pages_.size()); }
    // Bytes of pictures the atlas holds in memory, its textures aside.
    size_t heldBytes() const;
    // Texture coordinates of a point of a page, in texels.
    engine::Vec2 Uv(int page, float x, float y) const;
    // The page as a texture of `renderer`, made or brought up to date as needed.
    const engine::UiTexture& Texture(int page, bool grey, engine::Renderer& renderer);

private:
    struct Entry {
        int width = 0, height = 0;
        engine::CheckedPng png;     // a package's picture
        engine::RgbaPixels pixels;  // or one made in code
        engine::RgbaPixels ready;   // decoded by Prefetch, until a texture takes it
        bool droppedOnce = false;   // Prefetch decoded it once for nothing
        AtlasRegion region;         // page -1 until placed
    };
    // A picture on a page, at the top-left corner of its texels.
    struct Placed {
        int image = 0;
        int x = 0, y = 0;
    };
    struct Variant {
        engine::UiTexture texture;
        size_t taken = 0;  // the page's pictures the texture holds, in placing order
    };
    struct Page {
        int width = 0, height = 0;
        bool shared = true;  // false: a page of one large image, without padding
        std::vector<Placed> placed;
        int shelfX = 0, shelfY = 0, shelfH = 0;
        int whiteX = -1, whiteY = -1;  // the white block; -1 on a page of one large image
        uint64_t textureOwner = 0;     // serial of the renderer the textures belong to
        Variant color, grey;
    };
    int NewPage();
    bool PlaceOnPage(Page& page, int w, int h, int* x, int* y);
    // Finds room for a picture on a shared page with room, or makes a page of its own.
    AtlasRegion Put(int image);
    // The picture's pixels for a texture: decoded (or as prefetched), in grey when asked.
    bool PixelsFor(Entry& entry, bool grey, engine::RgbaPixels& out);
    // Writes the picture into the texture.
    void Upload(const Page& page, const Placed& placed, bool grey, const engine::UiTexture& texture,
                engine::Renderer& renderer);

    std::vector<Page> pages_;
    std::vector<Entry> images_;
    int white_ = -1;  // the white block every shared page holds
    std::vector<int> prefetched_;
    AtlasRegion disc_;
};

}  // namespace uikit
