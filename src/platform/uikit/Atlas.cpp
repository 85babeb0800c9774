/*
 * Packs pictures into pages so that many can be drawn from one texture. AddImage only stores the
 * pixels and returns a number; the first Place of that number copies them onto a page through Put,
 * which marks the touched rectangle dirty for both the colour and the grey variant. Texture then
 * creates or updates the variant asked for, so a picture has to be placed before the Texture call
 * that should show it. Pages keep their pixels in memory, which lets another renderer be given
 * everything again.
 */
#include "platform/uikit/Atlas.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

namespace uikit {

namespace {

constexpr int kPad = 2;  // one texel of repeated edge, one empty: linear filtering stays clean

}  // namespace

Atlas::Atlas() {
    // Page 0 starts with the disc (after its white block).
    engine::RgbaPixels disc{kDiscSize, kDiscSize,
                            std::vector<uint8_t>(static_cast<size_t>(kDiscSize) * kDiscSize * 4)};
    const float r = kDiscSize / 2.0f;
    for (int y = 0; y < kDiscSize; ++y)
        for (int x = 0; x < kDiscSize; ++x) {
            // Coverage of the texel by the disc, from the distance of its centre to the edge.
            const float dx = static_cast<float>(x) + 0.5f - r, dy = static_cast<float>(y) + 0.5f - r;
            // A centre exactly on the edge gives 0.5, stored as alpha 128; half a texel further in
            // gives 1, half a texel further out 0. This makes the rim smooth.
            const float cover = std::clamp(r - std::sqrt(dx * dx + dy * dy) + 0.5f, 0.0f, 1.0f);
            uint8_t* p = &disc.bytes[(static_cast<size_t>(y) * kDiscSize + x) * 4];
            p[0] = p[1] = p[2] = 255;
            p[3] = static_cast<uint8_t>(std::lround(cover * 255));
        }
    disc_ = Put(std::move(disc));
}

Atlas::~Atlas() = default;

void Atlas::Dirty::Add(int x, int y, int w, int h) {
    // An empty rectangle has x1 <= x0. It is replaced and not merged, or its zeros would pull the
    // result to the page's corner.
    if (x1 <= x0) {
        *this = {x, y, x + w, y + h};
        return;
    }
    x0 = std::min(x0, x), y0 = std::min(y0, y);
    x1 = std::max(x1, x + w), y1 = std::max(y1, y + h);
}

int Atlas::AddImage(engine::RgbaPixels pixels) {
    images_.push_back({std::move(pixels), {}});
    return static_cast<int>(images_.size()) - 1;
}

const AtlasRegion* Atlas::Place(int image) {
    if (image < 0 || image >= static_cast<int>(images_.size())) return nullptr;
    Entry& e = images_[static_cast<size_t>(image)];
    // A negative page means not placed yet. Pictures that are never drawn thus take no room on a
    // page.
    if (e.region.page < 0) {
        if (e.pixels.width <= 0 || e.pixels.height <= 0) return nullptr;
        e.region = Put(std::move(e.pixels));
        // The page has the pixels now; from here on only the region is needed.
        e.pixels = {};
    }
    return &e.region;
}

int Atlas::NewPage() {
    Page page;
    page.width = page.height = kPageSize;
    // Zeroed, so texels that nothing covers stay transparent, among them the empty one in each
    // pad.
    page.shared.reset(static_cast<uint8_t*>(std::calloc(size_t{kPageSize} * kPageSize, 4)));
    if (!page.shared) throw std::bad_alloc();
    // Every shared page has a white block, so that solid fills join any page's batch.
    const engine::RgbaPixels white{4, 4, std::vector<uint8_t>(4 * 4 * 4, 255)};
    PlaceOnPage(page, white.width, white.height, &page.whiteX, &page.whiteY);
    Blit(page, page.whiteX, page.whiteY, white);
    page.color.dirty.Add(page.whiteX - 1, page.whiteY - 1, white.width + 2, white.height + 2);
    page.grey.dirty = page.color.dirty;
    pages_.push_back(std::move(page));
    return static_cast<int>(pages_.size()) - 1;
}

// Fills the page in shelves from left to right, each as high as its tallest image. With shelfX 8
// and shelfY 0, a 4 by 4 image takes 8 by 8 texels, lands at 10, 2 and moves shelfX to 16. A
// refusal may already have closed the current shelf.
bool Atlas::PlaceOnPage(Page& page, int w, int h, int* x, int* y) {
    const int bw = w + 2 * kPad, bh = h + 2 * kPad;
    if (page.shelfX + bw > page.width) {
        page.shelfY += page.shelfH;
        page.shelfX = 0;
        page.shelfH = 0;
    }
    if (page.shelfX + bw > page.width || page.shelfY + bh > page.height) return false;
    *x = page.shelfX + kPad;
    *y = page.shelfY + kPad;
    page.shelfX += bw;
    page.shelfH = std::max(page.shelfH, bh);
    return true;
}

// Writes one texel beyond the image on all four sides, so x and y must be at least 1 and the image
// not empty; the pad of PlaceOnPage leaves that room.
void Atlas::Blit(Page& page, int x, int y, const engine::RgbaPixels& image) {
    // The image's rows, each with its edge texels repeated once at both ends; the first and
    // last rows once more above and below.
    const size_t row = static_cast<size_t>(image.width) * 4;
    const size_t stride = static_cast<size_t>(page.width) * 4;
    uint8_t* const pixels = page.pixels();
    const auto pageAt = [&](int px, int py) {
        return pixels + static_cast<size_t>(py) * stride + static_cast<size_t>(px) * 4;
    };
    for (int r = 0; r < image.height; ++r) {
        const uint8_t* src = image.bytes.data() + static_cast<size_t>(r) * row;
        uint8_t* dst = pageAt(x, y + r);
        std::memcpy(dst, src, row);
        std::memcpy(dst - 4, src, 4);
        std::memcpy(dst + row, src + row - 4, 4);
    }
    // Runs after the loop because it copies finished rows: the 8 extra bytes are the repeated
    // texels at both ends, which fills the corners too.
    std::memcpy(pageAt(x - 1, y - 1), pageAt(x - 1, y), row + 8);
    std::memcpy(pageAt(x - 1, y + image.height), pageAt(x - 1, y + image.height - 1), row + 8);
}

AtlasRegion Atlas::Put(engine::RgbaPixels image) {
    AtlasRegion r;
    r.w = image.width;
    r.h = image.height;
    // An image too big for a shared page with its pads gets a page of exactly its own size,
    // without repeated edge or white block.
    if (image.width + 2 * kPad > kPageSize || image.height + 2 * kPad > kPageSize) {
        Page page;
        page.width = image.width;
        page.height = image.height;
        page.own = std::move(image);
        page.color.dirty.Add(0, 0, page.width, page.height);
        page.grey.dirty = page.color.dirty;
        pages_.push_back(std::move(page));
        r.page = static_cast<int>(pages_.size()) - 1;
        return r;
    }
    // The newest shared page if it has room, else a new one: pictures drawn one after the
    // other (a screen's) share a page.
    int page = -1;
    // Pages with a single big image have no shared pixels and are passed over.
    for (int p = static_cast<int>(pages_.size()) - 1; p >= 0 && page < 0; --p)
        if (pages_[static_cast<size_t>(p)].shared) page = p;
    if (page < 0 ||
        !PlaceOnPage(pages_[static_cast<size_t>(page)], image.width, image.height, &r.x, &r.y)) {
        page = NewPage();
        PlaceOnPage(pages_[static_cast<size_t>(page)], image.width, image.height, &r.x, &r.y);
    }
    r.page = page;
    Page& p = pages_[static_cast<size_t>(page)];
    Blit(p, r.x, r.y, image);
    // With the repeated edge around it.
    p.color.dirty.Add(r.x - 1, r.y - 1, r.w + 2, r.h + 2);
    p.grey.dirty.Add(r.x - 1, r.y - 1, r.w + 2, r.h + 2);
    return r;
}

engine::Vec2 Atlas::Uv(int page, float x, float y) const {
    // Divides by this page's size, as a page made for one big image differs from kPageSize.
    const Page& p = pages_[static_cast<size_t>(page)];
    return {x / static_cast<float>(p.width), y / static_cast<float>(p.height)};
}

const engine::UiTexture& Atlas::Texture(int page, bool grey, engine::Renderer& renderer) {
    Page& p = pages_[static_cast<size_t>(page)];
    // Both variants are dropped together, since the owner is kept once per page; the other one is
    // made again when it is next asked for.
    if (p.textureOwner != renderer.serial()) {
        // Textures of another (perhaps gone) renderer are left to it; this one takes all.
        p.color.texture = {};
        p.grey.texture = {};
        p.textureOwner = renderer.serial();
    }
    Variant& v = grey ? p.grey : p.color;
    if (!v.texture) {
        std::optional<engine::Vec2> whiteTexel;
        // One texel inside the 4 by 4 block, so that filtering there meets only white.
        if (p.whiteX >= 0)
            whiteTexel = engine::Vec2{static_cast<float>(p.whiteX + 1),
                                      static_cast<float>(p.whiteY + 1)};
        v.texture = renderer.CreateTexture(p.width, p.height, nullptr, whiteTexel);
        // Everything on the page so far.
        v.dirty = {};
        // On a shared page nothing lies below the current shelf, so the rows under it are not
        // sent.
        v.dirty.Add(0, 0, p.width, p.shared ? std::min(p.height, p.shelfY + p.shelfH) : p.height);
    }
    if (v.dirty.x1 > v.dirty.x0) Upload(p, v, renderer);
    return v.texture;
}

void Atlas::Upload(Page& page, Variant& variant, engine::Renderer& renderer) {
    const Dirty d = variant.dirty;
    // Cleared before the early return, so the rectangle does not keep growing where no texture
    // exists.
    variant.dirty = {};
    if (!variant.texture) return;  // the none backend
    const int w = d.x1 - d.x0, h = d.y1 - d.y0;
    const size_t stride = static_cast<size_t>(page.width) * 4;
    const uint8_t* first = page.pixels() + static_cast<size_t>(d.y0) * stride + static_cast<size_t>(d.x0) * 4;
    // The colour variant is sent straight from the page, with the page's stride; the grey one
    // needs a converted copy, packed to the rectangle's width.
    if (&variant == &page.color) {
        renderer.UpdateTexture(variant.texture, d.x0, d.y0, w, h, first, static_cast<int>(stride));
        return;
    }
    std::vector<uint8_t> g(static_cast<size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y) {
        const uint8_t* src = first + static_cast<size_t>(y) * stride;
        uint8_t* dst = &g[static_cast<size_t>(y) * w * 4];
        for (int x = 0; x < w * 4; x += 4) {
            // The weights add up to 1, so white stays 255 and the white block still serves solid
            // fills; pure red becomes 76.
            const auto lum = static_cast<uint8_t>(
                std::lround(0.299f * src[x] + 0.587f * src[x + 1] + 0.114f * src[x + 2]));
            dst[x] = dst[x + 1] = dst[x + 2] = lum;
            dst[x + 3] = src[x + 3];
        }
    }
    renderer.UpdateTexture(variant.texture, d.x0, d.y0, w, h, g.data(), w * 4);
}

}  // namespace uikit
