#include "platform/uikit/Atlas.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/engine/Log.h"
#include "platform/uikit/ParallelFor.h"

namespace uikit {

namespace {

constexpr int kPad = 2;  // one texel of repeated edge, one empty: linear filtering stays clean
constexpr int kWhite = 4;

engine::RgbaPixels MakeDisc(int size) {
    engine::RgbaPixels disc{size, size, std::vector<uint8_t>(static_cast<size_t>(size) * size * 4)};
    const float r = static_cast<float>(size) / 2.0f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Coverage of the texel by the disc, from the distance of its centre to the edge.
            const float dx = static_cast<float>(x) + 0.5f - r, dy = static_cast<float>(y) + 0.5f - r;
            const float cover = std::clamp(r - std::sqrt(dx * dx + dy * dy) + 0.5f, 0.0f, 1.0f);
            uint8_t* p = &disc.bytes[(static_cast<size_t>(y) * size + x) * 4];
            p[0] = p[1] = p[2] = 255;
            p[3] = static_cast<uint8_t>(std::lround(cover * 255));
        }
    return disc;
}

void ToGrey(engine::RgbaPixels& pixels) {
    for (size_t i = 0; i + 3 < pixels.bytes.size(); i += 4) {
        uint8_t* p = &pixels.bytes[i];
        p[0] = p[1] = p[2] = static_cast<uint8_t>(std::lround(0.299f * p[0] + 0.587f * p[1] + 0.114f * p[2]));
    }
}

}  // namespace

Atlas::Atlas() {
    white_ = AddImage({kWhite, kWhite, std::vector<uint8_t>(kWhite * kWhite * 4, 255)});
    // Page 0 starts with the disc (after its white block).
    disc_ = *Place(AddImage(MakeDisc(kDiscSize)));
}

Atlas::~Atlas() = default;

int Atlas::AddImage(engine::RgbaPixels pixels) {
    Entry e;
    e.width = pixels.width;
    e.height = pixels.height;
    e.pixels = std::move(pixels);
    images_.push_back(std::move(e));
    return static_cast<int>(images_.size()) - 1;
}

int Atlas::AddPng(engine::CheckedPng png) {
    Entry e;
    e.width = png.width;
    e.height = png.height;
    e.png = std::move(png);
    images_.push_back(std::move(e));
    return static_cast<int>(images_.size()) - 1;
}

const AtlasRegion* Atlas::Place(int image) {
    if (image < 0 || image >= static_cast<int>(images_.size())) return nullptr;
    Entry& e = images_[static_cast<size_t>(image)];
    if (e.width <= 0 || e.height <= 0) return nullptr;
    if (e.region.page < 0) e.region = Put(image);
    return &e.region;
}

void Atlas::Prefetch(const std::vector<int>& images) {
    for (const int i : prefetched_) {
        Entry& e = images_[static_cast<size_t>(i)];
        if (e.ready.bytes.empty()) continue;
        e.ready = {};
        e.droppedOnce = true;
    }
    prefetched_.clear();
    for (const int i : images) {
        if (i < 0 || i >= static_cast<int>(images_.size())) continue;
        const Entry& e = images_[static_cast<size_t>(i)];
        if (e.region.page < 0 && !e.png.bytes.empty() && !e.droppedOnce) prefetched_.push_back(i);
    }
    std::sort(prefetched_.begin(), prefetched_.end());
    prefetched_.erase(std::unique(prefetched_.begin(), prefetched_.end()), prefetched_.end());
    // Largest first, so that no worker starts a big picture last.
    const auto area = [this](int i) {
        const Entry& e = images_[static_cast<size_t>(i)];
        return int64_t{e.width} * e.height;
    };
    std::sort(prefetched_.begin(), prefetched_.end(), [&area](int a, int b) { return area(a) > area(b); });
    ParallelFor(prefetched_.size(), [this](size_t k) {
        Entry& e = images_[static_cast<size_t>(prefetched_[k])];
        if (auto pixels = engine::Image::DecodeChecked(e.png)) e.ready = std::move(*pixels);
    });
}

size_t Atlas::heldBytes() const {
    size_t n = 0;
    for (const Entry& e : images_) n += e.png.bytes.size() + e.pixels.bytes.size() + e.ready.bytes.size();
    return n;
}

int Atlas::NewPage() {
    Page page;
    page.width = page.height = kPageSize;
    // Every shared page has a white block, so that solid fills join any page's batch.
    PlaceOnPage(page, kWhite, kWhite, &page.whiteX, &page.whiteY);
    page.placed.push_back({white_, page.whiteX, page.whiteY});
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

AtlasRegion Atlas::Put(int image) {
    const Entry& e = images_[static_cast<size_t>(image)];
    AtlasRegion r;
    r.w = e.width;
    r.h = e.height;
    if (r.w + 2 * kPad > kPageSize || r.h + 2 * kPad > kPageSize) {
        Page page;
        page.width = r.w;
        page.height = r.h;
        page.shared = false;
        page.placed.push_back({image, 0, 0});
        pages_.push_back(std::move(page));
        r.page = static_cast<int>(pages_.size()) - 1;
        return r;
    }
    // The newest shared page if it has room, else a new one: pictures drawn one after the
    // other (a screen's) share a page.
    int page = -1;
    for (int p = static_cast<int>(pages_.size()) - 1; p >= 0 && page < 0; --p)
        if (pages_[static_cast<size_t>(p)].shared) page = p;
    if (page < 0 || !PlaceOnPage(pages_[static_cast<size_t>(page)], r.w, r.h, &r.x, &r.y)) {
        page = NewPage();
        PlaceOnPage(pages_[static_cast<size_t>(page)], r.w, r.h, &r.x, &r.y);
    }
    r.page = page;
    pages_[static_cast<size_t>(page)].placed.push_back({image, r.x, r.y});
    return r;
}

engine::Vec2 Atlas::Uv(int page, float x, float y) const {
    // Divides by this page's size, as a page made for one big image differs from kPageSize.
    const Page& p = pages_[static_cast<size_t>(page)];
    return {x / static_cast<float>(p.width), y / static_cast<float>(p.height)};
}

const engine::UiTexture& Atlas::Texture(int page, bool grey, engine::Renderer& renderer) {
    Page& p = pages_[static_cast<size_t>(page)];
    if (p.textureOwner != renderer.serial()) {
        // Textures of another (perhaps gone) renderer are left to it; this one takes all.
        p.color = {};
        p.grey = {};
        p.textureOwner = renderer.serial();
    }
    Variant& v = grey ? p.grey : p.color;
    if (!v.texture) {
        std::optional<engine::Vec2> whiteTexel;
        if (p.whiteX >= 0)
            whiteTexel = engine::Vec2{static_cast<float>(p.whiteX + 1), static_cast<float>(p.whiteY + 1)};
        v.texture = renderer.CreateTexture(p.width, p.height, nullptr, whiteTexel);
        v.taken = 0;
    }
    if (!v.texture) return v.texture;  // the none backend: nothing to take the pictures
    for (; v.taken < p.placed.size(); ++v.taken) Upload(p, p.placed[v.taken], grey, v.texture, renderer);
    return v.texture;
}

bool Atlas::PixelsFor(Entry& e, bool grey, engine::RgbaPixels& out) {
    std::string why = "not as large as at load";
    if (!e.ready.bytes.empty()) {
        out = std::move(e.ready);
        e.ready = {};
    } else if (!e.png.bytes.empty()) {
        if (auto pixels = engine::Image::DecodeChecked(e.png, &why)) out = std::move(*pixels);
    } else {
        out = e.pixels;
    }
    if (out.width != e.width || out.height != e.height) {
        // Only memory running out could bring this: the file was read whole at load.
        engine::Log::Error("UI: a picture that was checked at load does not decode: " + why);
        return false;
    }
    if (grey) ToGrey(out);
    return true;
}

void Atlas::Upload(const Page& page, const Placed& placed, bool grey, const engine::UiTexture& texture,
                   engine::Renderer& renderer) {
    Entry& e = images_[static_cast<size_t>(placed.image)];
    engine::RgbaPixels decoded;
    const bool made = e.png.bytes.empty() && !grey;  // drawn from the pixels it keeps
    if (!made && !PixelsFor(e, grey, decoded)) return;
    const engine::RgbaPixels& image = made ? e.pixels : decoded;

    const int x = placed.x, y = placed.y, w = image.width, h = image.height;
    const int pitch = w * 4;
    const uint8_t* first = image.bytes.data();
    const uint8_t* last = first + static_cast<size_t>(h - 1) * static_cast<size_t>(pitch);
    const size_t right = static_cast<size_t>(w - 1) * 4;
    renderer.UpdateTexture(texture, x, y, w, h, first, pitch);
    if (!page.shared) return;
    // The edge texels once more around the picture: linear filtering at its edges reads only
    // its own colours.
    renderer.UpdateTexture(texture, x, y - 1, w, 1, first, pitch);
    renderer.UpdateTexture(texture, x, y + h, w, 1, last, pitch);
    renderer.UpdateTexture(texture, x - 1, y, 1, h, first, pitch);
    renderer.UpdateTexture(texture, x + w, y, 1, h, first + right, pitch);
    renderer.UpdateTexture(texture, x - 1, y - 1, 1, 1, first, pitch);
    renderer.UpdateTexture(texture, x + w, y - 1, 1, 1, first + right, pitch);
    renderer.UpdateTexture(texture, x - 1, y + h, 1, 1, last, pitch);
    renderer.UpdateTexture(texture, x + w, y + h, 1, 1, last + right, pitch);
}

}  // namespace uikit
