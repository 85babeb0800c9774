// The UI's images packed into a few large pages, so that most of a screen draws from one
// texture in one batch. Every shared page holds a white block (solid fills join its batch);
// page 0 also holds an anti-aliased disc (the corners of rounded rectangles). Pages are kept in memory and uploaded to a renderer on
// first use, in colour and in grey (for greyed elements).
#pragma once

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>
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
    static constexpr int kPageSize = 2048;
    static constexpr int kDiscSize = 128;

    Atlas();
    ~Atlas();
    Atlas(const Atlas&) = delete;
    Atlas& operator=(const Atlas&) = delete;

    // Packs the images (larger first); the regions come back in the images' order. An image
    // too large for a shared page becomes a page of its own: its bytes are moved there.
    std::vector<AtlasRegion> Add(std::span<engine::RgbaPixels> images);

    const AtlasRegion& disc() const { return disc_; }
    int pageCount() const { return static_cast<int>(pages_.size()); }
    // Texture coordinates of a point of a page, in texels.
    engine::Vec2 Uv(int page, float x, float y) const;
    // The page as a texture of `renderer`, uploaded when needed.
    const engine::UiTexture& Texture(int page, bool grey, engine::Renderer& renderer);

private:
    struct Free {
        void operator()(uint8_t* p) const { std::free(p); }
    };
    struct Page {
        int width = 0, height = 0;
        // Zeroed by the system as it is first touched (calloc), not all at once.
        std::unique_ptr<uint8_t[], Free> shared;
        engine::RgbaPixels own;  // a page of one large image
        uint8_t* pixels() const { return shared ? shared.get() : const_cast<uint8_t*>(own.bytes.data()); }
        int shelfX = 0, shelfY = 0, shelfH = 0;
        int whiteX = -1, whiteY = -1;  // the white block; -1 on a page of one large image
        uint64_t textureOwner = 0;  // serial of the renderer the textures belong to
        bool changed = false;       // pixels changed since the textures were made
        engine::UiTexture color, grey;
    };
    int NewPage();
    bool PlaceOnPage(Page& page, int w, int h, int* x, int* y);
    void Blit(Page& page, int x, int y, const engine::RgbaPixels& image);

    std::vector<Page> pages_;
    AtlasRegion disc_;
};

}  // namespace uikit
