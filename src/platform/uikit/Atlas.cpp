#include "platform/uikit/Atlas.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <numeric>

#include "platform/uikit/ParallelFor.h"

namespace uikit {

namespace {

constexpr int kPad = 2;  // one texel of repeated edge, one empty: linear filtering stays clean

}  // namespace

Atlas::Atlas() {
    // Page 0 starts with the disc (after its white block).
    engine::RgbaPixels disc{kDiscSize, kDiscSize,
                            std::vector<uint8_t>(static_cast<size_t>(kDiscSize) * kDiscSize * 4)};
    std::vector<engine::RgbaPixels> first;
    const float r = kDiscSize / 2.0f;
    for (int y = 0; y < kDiscSize; ++y)
        for (int x = 0; x < kDiscSize; ++x) {
            // Coverage of the texel by the disc, from the distance of its centre to the edge.
            const float dx = static_cast<float>(x) + 0.5f - r, dy = static_cast<float>(y) + 0.5f - r;
            const float cover = std::clamp(r - std::sqrt(dx * dx + dy * dy) + 0.5f, 0.0f, 1.0f);
            uint8_t* p = &disc.bytes[(static_cast<size_t>(y) * kDiscSize + x) * 4];
            p[0] = p[1] = p[2] = 255;
            p[3] = static_cast<uint8_t>(std::lround(cover * 255));
        }
    first.push_back(std::move(disc));
    disc_ = Add(first)[0];
}

Atlas::~Atlas() = default;

int Atlas::NewPage() {
    Page page;
    page.width = page.height = kPageSize;
    page.shared.reset(static_cast<uint8_t*>(std::calloc(size_t{kPageSize} * kPageSize, 4)));
    if (!page.shared) throw std::bad_alloc();
    // Every shared page has a white block, so that solid fills join any page's batch.
    const engine::RgbaPixels white{4, 4, std::vector<uint8_t>(4 * 4 * 4, 255)};
    PlaceOnPage(page, white.width, white.height, &page.whiteX, &page.whiteY);
    Blit(page, page.whiteX, page.whiteY, white);
    pages_.push_back(std::move(page));
    return static_cast<int>(pages_.size()) - 1;
}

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
    std::memcpy(pageAt(x - 1, y - 1), pageAt(x - 1, y), row + 8);
    std::memcpy(pageAt(x - 1, y + image.height), pageAt(x - 1, y + image.height - 1), row + 8);
}

std::vector<AtlasRegion> Atlas::Add(std::span<engine::RgbaPixels> images) {
    std::vector<size_t> order(images.size());
    std::iota(order.begin(), order.end(), size_t{0});
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return images[a].height > images[b].height; });
    std::vector<AtlasRegion> regions(images.size());
    // Places first (quick), then the pixels, on worker threads: the regions never overlap.
    std::vector<size_t> blits;
    for (const size_t i : order) {
        engine::RgbaPixels& image = images[i];
        if (image.width <= 0 || image.height <= 0) continue;
        AtlasRegion& r = regions[i];
        r.w = image.width;
        r.h = image.height;
        if (image.width + 2 * kPad > kPageSize || image.height + 2 * kPad > kPageSize) {
            Page page;
            page.width = image.width;
            page.height = image.height;
            page.own = std::move(image);
            pages_.push_back(std::move(page));
            r.page = static_cast<int>(pages_.size()) - 1;
            continue;
        }
        // The last shared page that has room, else a new one.
        int page = -1;
        for (int p = static_cast<int>(pages_.size()) - 1; p >= 0 && page < 0; --p)
            if (pages_[static_cast<size_t>(p)].shared &&
                PlaceOnPage(pages_[static_cast<size_t>(p)], image.width, image.height, &r.x, &r.y))
                page = p;
        if (page < 0) {
            page = NewPage();
            PlaceOnPage(pages_[static_cast<size_t>(page)], image.width, image.height, &r.x, &r.y);
        }
        r.page = page;
        pages_[static_cast<size_t>(page)].changed = true;
        blits.push_back(i);
    }
    ParallelFor(blits.size(), [&](size_t k) {
        const size_t i = blits[k];
        Blit(pages_[static_cast<size_t>(regions[i].page)], regions[i].x, regions[i].y, images[i]);
    });
    return regions;
}

engine::Vec2 Atlas::Uv(int page, float x, float y) const {
    const Page& p = pages_[static_cast<size_t>(page)];
    return {x / static_cast<float>(p.width), y / static_cast<float>(p.height)};
}

const engine::UiTexture& Atlas::Texture(int page, bool grey, engine::Renderer& renderer) {
    Page& p = pages_[static_cast<size_t>(page)];
    if (p.textureOwner != renderer.serial()) {
        // Textures of another (perhaps gone) renderer are left to it.
        p.color = {};
        p.grey = {};
        p.textureOwner = renderer.serial();
    } else if (p.changed) {
        renderer.DestroyTexture(p.color);
        renderer.DestroyTexture(p.grey);
    }
    p.changed = false;
    engine::UiTexture& t = grey ? p.grey : p.color;
    if (!t) {
        std::optional<engine::Vec2> whiteTexel;
        if (p.whiteX >= 0)
            whiteTexel = engine::Vec2{static_cast<float>(p.whiteX + 1),
                                      static_cast<float>(p.whiteY + 1)};
        if (!grey) {
            t = renderer.CreateTexture(p.width, p.height, p.pixels(), whiteTexel);
        } else {
            std::vector<uint8_t> g(p.pixels(), p.pixels() + size_t{4} * p.width * p.height);
            for (size_t i = 0; i < g.size(); i += 4) {
                const auto lum = static_cast<uint8_t>(
                    std::lround(0.299f * g[i] + 0.587f * g[i + 1] + 0.114f * g[i + 2]));
                g[i] = g[i + 1] = g[i + 2] = lum;
            }
            t = renderer.CreateTexture(p.width, p.height, g.data(), whiteTexel);
        }
    }
    return t;
}

}  // namespace uikit
