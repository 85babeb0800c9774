// The renderer's one file: everything that talks to SDL2's renderer lives here, so the rest
// of the engine and the toolkit see only Renderer.h and never an SDL type. It stays one file
// because its parts share the hidden state in Impl (the SDL window or surface, the batch of
// quads being built, the texture in use, the clip) and each part is short.
//
// Sections, in order:
//   set-up        the backend's window or off-screen surface, fonts, output size
//   world         the camera's pixel map, the cell grid's texture, sprite quads
//   text          glyphs and their atlas, measuring and drawing a line
//   UI textures   creating, updating and choosing textures; quads, nine-slice tiles, clip
//   output        flush, present, reading the pixels back, saving a PNG

#include "platform/engine/Renderer.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "platform/engine/GlyphCache.h"
#include "platform/engine/Log.h"
#include "platform/engine/TextAnimator.h"

namespace engine {

namespace {

// Rounds half away from zero, as lroundf does, without the library call: in double the sum
// is exact, so the result is the same for every float (NaN gives 0, as lroundf's does here).
uint8_t ToByte(float v) {
    const float x = Clamp01(v) * 255.0f;
    return x >= 0 ? static_cast<uint8_t>(static_cast<double>(x) + 0.5) : 0;
}

SDL_Color ToSdl(Color c) {
    return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
}

// Call it straight after the SDL call that failed: a later SDL call may replace the message.
std::string SdlError(const char* what) {
    return std::string(what) + ": " + SDL_GetError();
}

// SDL 2.26's software rasteriser multiplies a texel coordinate by four times a triangle's
// area (in pixels) in a 32-bit int: past 2^31 it reads outside the texture and crashes. It
// draws an upright quad as a copy, which is safe; a turned quad whose area times its largest
// texel coordinate passes this (half that limit, for rounding) goes out in tiles.
constexpr float kMaxAreaTimesTexel = static_cast<float>(1 << 28);
// A parallelogram's tiles outside the output are skipped; another shape is tiled whole.
constexpr float kMaxTilesPerSide = 1 << 15;
// Without a range of visible tiles each one is visited, so this bounds the loop at 64 * 64 = 4096
// tiles.
constexpr int kMaxTilesPerSideUnshaped = 64;

// Shoelace formula: the sum is twice the signed area, and fabs drops the sign, so the winding does
// not matter. Corners (0,0), (10,0), (10,20), (0,20) sum to 400, which gives 200.
float QuadArea(const QuadCorners& p) {
    float twice = 0;
    for (size_t i = 0; i < 4; ++i) {
        const Vec2 a = p[i], b = p[(i + 1) % 4];
        twice += a.x * b.y - b.x * a.y;
    }
    return std::fabs(twice) / 2;
}

// Exactly upright, as SDL's software renderer must see it to draw it as a copy.
bool Upright(const QuadCorners& p) {
    // Expects the corners in the order top left, top right, bottom right, bottom left. The
    // comparison has no tolerance on purpose: a quad off by a rounding error is treated as turned.
    return p[0].y == p[1].y && p[2].y == p[3].y && p[0].x == p[3].x && p[1].x == p[2].x;
}

}  // namespace

// Red sits in the lowest byte and alpha in the highest, so opaque red is 0xFF0000FF. On a
// little-endian machine the bytes lie in memory as R, G, B, A, the layout of the RGBA32 texture
// the grid is uploaded to.
uint32_t CellGrid::Pack(Color c) {
    return static_cast<uint32_t>(ToByte(c.r)) | static_cast<uint32_t>(ToByte(c.g)) << 8 |
           static_cast<uint32_t>(ToByte(c.b)) << 16 | static_cast<uint32_t>(ToByte(c.a)) << 24;
}

// Owns the SDL objects and the queue of the frame being built. Create gives up when it cannot make
// a renderer, so a null sdl in a finished Renderer means the None backend.
struct Renderer::Impl {
    // Set once SDL_InitSubSystem has succeeded, so that the destructor balances exactly that call.
    bool videoInited = false;
    SDL_Window* window = nullptr;
    SDL_Surface* surface = nullptr;  // off-screen target
    SDL_Renderer* sdl = nullptr;
    // Kept between frames and shared by the grids; Run makes a new one when the size in gridW and
    // gridH no longer fits.
    SDL_Texture* gridTexture = nullptr;
    int gridW = 0, gridH = 0;
    std::unique_ptr<GlyphCache> glyphs;
    // The frame is queued and handed to SDL at the flush, so that building it costs only
    // our own work and the software rasteriser runs in one go. The buffers are reused every
    // frame so that a frame does not allocate.
    struct Command {
        enum class Kind { Clear, Geometry, Grid, Clip } kind;
        // An index and not a pointer, because the vertex buffer may move while the frame still
        // grows.
        size_t first = 0;  // Geometry: first vertex; Grid: payload index
        size_t quads = 0;
        SDL_Texture* texture = nullptr;  // Geometry: null for solid quads
        SDL_FRect dst{};
        SDL_Color color{};
        int gridW = 0, gridH = 0;
        SDL_Rect clip{};  // Clip: the rectangle, or none when clipOn is false
        bool clipOn = false;
    };
    std::vector<Command> commands;
    std::vector<SDL_Vertex> vertices;
    // The first vertex no command covers yet. When it equals vertices.size(), the open batch is
    // empty.
    size_t batchStart = 0;
    // Numbered from the start of a batch, so any Geometry command can use the front part of the
    // same list.
    std::vector<int> indices;
    // Copies of the queued texels. Execute resets gridsUsed but keeps the vectors, so their memory
    // serves the next frame.
    std::vector<std::vector<uint32_t>> grids;
    size_t gridsUsed = 0;
    std::vector<uint32_t> order;
    // The open batch: vertices from batchStart on share this texture (null: solid).
    SDL_Texture* batchTexture = nullptr;
    // Where the batch texture is plain white, if it has such a spot. Solid quads sample it and can
    // then stay in a textured batch.
    std::optional<Vec2> batchWhite;
    Vec2 batchTexels{1, 1};  // the batch texture's size in texels
    // The clip as of the last queued command, which SDL may not have received yet. SetClip
    // compares against it and AppendTiles culls with it.
    bool clipOn = false;
    SDL_Rect clip{};
    std::vector<SDL_Texture*> doomed;  // destroyed once the frame using them has been drawn
    // Wanted width divided by height; zero or less fills the whole output.
    float aspect = 0;
    SDL_Rect viewport{};  // the drawn area inside the output

    void Run(const Command& c);
    void Execute();

    // The order matters: textures go before the renderer that made them, the renderer before the
    // surface or window it draws to, and the video subsystem last.
    ~Impl() {
        glyphs.reset();
        if (gridTexture) SDL_DestroyTexture(gridTexture);
        if (sdl) SDL_DestroyRenderer(sdl);
        if (surface) SDL_FreeSurface(surface);
        if (window) SDL_DestroyWindow(window);
        if (videoInited) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
};

void Renderer::Impl::Run(const Command& c) {
    switch (c.kind) {
        case Command::Kind::Clear:
            SDL_SetRenderDrawColor(sdl, c.color.r, c.color.g, c.color.b, c.color.a);
            // SDL_RenderClear ignores the viewport and the clip, so the bars beside a fitted
            // viewport take the clear colour too.
            SDL_RenderClear(sdl);
            break;
        case Command::Kind::Geometry:
            // The vertex address is taken here, when the buffer has stopped growing. Each quad has
            // four vertices and six indices.
            SDL_RenderGeometry(sdl, c.texture, vertices.data() + c.first,
                               static_cast<int>(c.quads * 4), indices.data(),
                               static_cast<int>(c.quads * 6));
            break;
        case Command::Kind::Grid:
            // If creation fails below, gridTexture stays null and the next grid command tries
            // again, whatever gridW and gridH still hold.
            if (!gridTexture || gridW != c.gridW || gridH != c.gridH) {
                if (gridTexture) SDL_DestroyTexture(gridTexture);
                gridTexture = SDL_CreateTexture(sdl, SDL_PIXELFORMAT_RGBA32,
                                                SDL_TEXTUREACCESS_STREAMING, c.gridW, c.gridH);
                if (!gridTexture) {
                    Log::Error(SdlError("Renderer: cannot create the cell texture"));
                    return;
                }
                gridW = c.gridW;
                gridH = c.gridH;
                // Blending lets transparent cells show what lies beneath, and nearest sampling
                // keeps cell edges hard when the grid is enlarged.
                SDL_SetTextureBlendMode(gridTexture, SDL_BLENDMODE_BLEND);
                SDL_SetTextureScaleMode(gridTexture, SDL_ScaleModeNearest);
            }
            SDL_UpdateTexture(gridTexture, nullptr, grids[c.first].data(), c.gridW * 4);
            SDL_RenderCopyF(sdl, gridTexture, nullptr, &c.dst);
            break;
        case Command::Kind::Clip:
            // SDL takes the clip relative to the viewport, the same origin the vertices use.
            SDL_RenderSetClipRect(sdl, c.clipOn ? &c.clip : nullptr);
            break;
    }
}

// Replays the queue, then resets it for the next frame. Call SubmitBatch first, since vertices
// without a command are dropped here. With no SDL renderer the queue is just discarded.
void Renderer::Impl::Execute() {
    if (sdl) {
        SDL_RenderSetViewport(sdl, aspect > 0 ? &viewport : nullptr);
        // Starts without a clip, so one left from an earlier run cannot cut the first commands.
        SDL_RenderSetClipRect(sdl, nullptr);
        for (const Command& c : commands) Run(c);
        SDL_RenderSetClipRect(sdl, nullptr);
        SDL_RenderFlush(sdl);
    }
    // clear() keeps the capacity, which is what lets later frames build without allocating.
    commands.clear();
    vertices.clear();
    batchStart = 0;
    gridsUsed = 0;
    // Forgetting the texture also keeps a new one that lands at a destroyed one's address from
    // being taken for the current batch.
    batchTexture = nullptr;
    batchWhite.reset();
    // A clip does not outlast a flush; a caller that goes on drawing after Flush or ReadPixels has
    // to set it again.
    clipOn = false;
    // SDL_RenderFlush has already run, so no pending draw refers to these textures any more.
    for (SDL_Texture* t : doomed) SDL_DestroyTexture(t);
    doomed.clear();
}

// --- set-up ---

Renderer::Renderer(RenderBackend backend, std::unique_ptr<Impl> impl)
    : backend_(backend), impl_(std::move(impl)) {
    // Numbers start at 1 and differ for each renderer in the process; the atomic keeps that true
    // across threads.
    static std::atomic<uint64_t> next{1};
    serial_ = next++;
}

Renderer::~Renderer() = default;

// Returns the first path that exists, so the list is in order of preference. Empty when none does;
// Create then warns and text stays off.
std::string Renderer::FindFont() {
    static const char* const kFonts[] = {
        "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc",
        "/usr/share/fonts/truetype/wqy/wqy-zenhei.ttc",
        "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc",
        "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
    };
    // The error_code overload turns a failed lookup into "not a file" instead of an exception.
    std::error_code ec;
    for (const char* path : kFonts)
        if (std::filesystem::is_regular_file(path, ec)) return path;
    return {};
}

std::vector<std::string> Renderer::FindFallbackFonts() {
    static const char* const kFonts[] = {
        "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf",           // emoji, in colour
        "/usr/share/fonts/truetype/ancient-scripts/Symbola_hint.ttf",  // symbols and emoji in
                                                                       // outline
        "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",             // more letters and symbols
    };
    std::vector<std::string> found;
    std::error_code ec;
    for (const char* path : kFonts)
        if (std::filesystem::is_regular_file(path, ec)) found.emplace_back(path);
    return found;
}

std::unique_ptr<Renderer> Renderer::Create(const RendererOptions& options, std::string* error) {
    const auto fail = [error](std::string why) -> std::unique_ptr<Renderer> {
        if (error) *error = std::move(why);
        return nullptr;
    };
    if (options.width <= 0 || options.height <= 0) return fail("the render size must be positive");
    auto impl = std::make_unique<Impl>();
    int w = options.width, h = options.height;
    // Queue draw commands until a flush, so that a frame's calls cost little on their own.
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    if (options.backend == RenderBackend::Window) {
        if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY") &&
            !std::getenv("SDL_VIDEODRIVER"))
            return fail("neither DISPLAY nor WAYLAND_DISPLAY is set");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return fail(SdlError("SDL video"));
        impl->videoInited = true;
        // Without a display SDL falls back to drivers that draw nowhere: no window then.
        const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
        if (driver == "offscreen" || driver == "dummy" || driver.empty())
            return fail("SDL found only the '" + driver + "' video driver");
        impl->window =
            SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             w, h, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        if (!impl->window) return fail(SdlError("cannot open a window"));
        const Uint32 vsync = options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
        impl->sdl = SDL_CreateRenderer(impl->window, -1, SDL_RENDERER_ACCELERATED | vsync);
        if (!impl->sdl) impl->sdl = SDL_CreateRenderer(impl->window, -1, SDL_RENDERER_SOFTWARE);
        if (!impl->sdl) return fail(SdlError("cannot create a renderer"));
    } else if (options.backend == RenderBackend::Offscreen) {
        impl->surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
        if (!impl->surface) return fail(SdlError("cannot create the off-screen surface"));
        impl->sdl = SDL_CreateSoftwareRenderer(impl->surface);
        if (!impl->sdl) return fail(SdlError("cannot create the software renderer"));
    }
    if (impl->sdl) SDL_SetRenderDrawBlendMode(impl->sdl, SDL_BLENDMODE_BLEND);
    impl->aspect = options.aspect;

    std::unique_ptr<Renderer> r(new Renderer(options.backend, std::move(impl)));
    r->width_ = w;
    r->height_ = h;
    r->RefreshSize();
    if (r->impl_->sdl) {
        r->fontPath_ = FindFont();
        if (r->fontPath_.empty()) Log::Warning("Renderer: no font found, text is off");
        r->impl_->glyphs =
            std::make_unique<GlyphCache>(r->impl_->sdl, r->fontPath_, FindFallbackFonts());
    }
    return r;
}

// Fits the largest centred area of the wanted aspect into the output. At 4:3, 1920x1080 gives
// 1440x1080 at x = 240, and 800x1080 gives 800x600 at y = 240. Returns true when the viewport
// changed; when the size cannot be read it returns false and the old viewport stays.
bool Renderer::RefreshSize() {
    if (!impl_->sdl) return false;
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(impl_->sdl, &w, &h) != 0 || w <= 0 || h <= 0) return false;
    SDL_Rect vp{0, 0, w, h};
    if (const float aspect = impl_->aspect; aspect > 0) {
        if (static_cast<float>(w) > aspect * static_cast<float>(h))
            vp.w = std::max(1, static_cast<int>(std::lround(aspect * static_cast<float>(h))));
        else
            vp.h = std::max(1, static_cast<int>(std::lround(static_cast<float>(w) / aspect)));
        vp.x = (w - vp.w) / 2;
        vp.y = (h - vp.h) / 2;
    }
    // A reference to the stored viewport, so the comparison has to come before the assignment
    // below.
    const SDL_Rect& old = impl_->viewport;
    const bool changed = vp.x != old.x || vp.y != old.y || vp.w != old.w || vp.h != old.h;
    impl_->viewport = vp;
    width_ = vp.w;
    height_ = vp.h;
    return changed;
}

// Window units and output pixels differ on high-density displays, so the point is scaled first and
// then moved to the viewport's origin. With a 960 wide window, a 1920 wide output and the viewport
// at x = 240, window x 200 becomes 400 - 240 = 160. Points in the bars come out negative or beyond
// the drawn size. Without a window the point comes back unchanged.
Vec2 Renderer::WindowToOutput(Vec2 window) const {
    if (!impl_->window) return window;
    int ww = 0, wh = 0;
    SDL_GetWindowSize(impl_->window, &ww, &wh);
    if (ww <= 0 || wh <= 0) return window;
    int ow = 0, oh = 0;
    SDL_GetRendererOutputSize(impl_->sdl, &ow, &oh);
    const SDL_Rect& vp = impl_->viewport;
    return {window.x * static_cast<float>(ow) / static_cast<float>(ww) - static_cast<float>(vp.x),
            window.y * static_cast<float>(oh) / static_cast<float>(wh) - static_cast<float>(vp.y)};
}

void Renderer::BeginFrame(Color clear) {
    stats_ = {};
    if (!impl_->sdl) return;
    // Full glyph pages start over between frames, while no queued draw points into them.
    if (impl_->glyphs && impl_->commands.empty()) impl_->glyphs->TrimIfFull();
    // The clear is queued like any other command, so anything not yet flushed is still drawn
    // before it.
    impl_->commands.push_back({Impl::Command::Kind::Clear});
    impl_->commands.back().color = ToSdl(clear);
}

// --- world ---

Renderer::PixelMap Renderer::WorldPixels() const {
    const float halfH = camera_.orthographicSize;
    const float halfW = halfH * static_cast<float>(width_) / static_cast<float>(height_);
    return {camera_.position.x - halfW, camera_.position.y + halfH,
            static_cast<float>(height_) / (2 * halfH)};
}

Vec2 Renderer::WorldToPixel(Vec3 world) const {
    return WorldPixels().Map(world.x, world.y);
}

// Closes the open batch as one Geometry command; an empty batch adds nothing. The batch texture
// stays set, so later quads can go on with it. Call it before changing the texture or queueing
// another kind of command, or the pending quads would be drawn with the wrong texture or out of
// order.
void Renderer::SubmitBatch() {
    if (backend_ == RenderBackend::None) return;
    auto& v = impl_->vertices;
    const size_t quads = (v.size() - impl_->batchStart) / 4;
    if (quads == 0) return;
    auto& idx = impl_->indices;
    // Two triangles per quad; the pattern only grows.
    for (size_t q = idx.size() / 6; q < quads; ++q) {
        // Quad 1, for example, gets 4, 5, 6 and 4, 6, 7.
        const int b = static_cast<int>(q * 4);
        idx.insert(idx.end(), {b, b + 1, b + 2, b, b + 2, b + 3});
    }
    Impl::Command c{Impl::Command::Kind::Geometry};
    c.first = impl_->batchStart;
    c.quads = quads;
    c.texture = impl_->batchTexture;
    impl_->commands.push_back(c);
    impl_->batchStart = v.size();
    ++stats_.geometryCalls;
    stats_.quads += static_cast<int>(quads);
}

// Draws solid rectangles in one batch, given in pixels with y at the top edge or, when world is
// set, in world units with y at the bottom edge.
void Renderer::SubmitQuads(std::span<const ColoredRect> rects, bool world) {
    if (backend_ == RenderBackend::None) return;
    SubmitBatch();  // these rectangles are a batch of their own
    impl_->batchTexture = nullptr;
    impl_->batchWhite.reset();
    auto& v = impl_->vertices;
    for (const ColoredRect& r : rects) {
        Vec2 a{r.rect.x, r.rect.y}, b{r.rect.x + r.rect.w, r.rect.y + r.rect.h};
        if (world) {
            // The top left pixel corner comes from the world rectangle's upper edge, y + h,
            // because the vertical axis flips.
            a = WorldToPixel({r.rect.x, r.rect.y + r.rect.h, 0});
            b = WorldToPixel({r.rect.x + r.rect.w, r.rect.y, 0});
        }
        const SDL_Color c = ToSdl(r.color);
        v.push_back({{a.x, a.y}, c, {0, 0}});
        v.push_back({{b.x, a.y}, c, {0, 0}});
        v.push_back({{b.x, b.y}, c, {0, 0}});
        v.push_back({{a.x, b.y}, c, {0, 0}});
    }
    SubmitBatch();
}

void Renderer::FillWorldRects(std::span<const ColoredRect> rects) {
    SubmitQuads(rects, true);
}
void Renderer::FillRects(std::span<const ColoredRect> rects) {
    SubmitQuads(rects, false);
}

void Renderer::AppendSprite(const Sprite& s, const PixelMap& map) {
    const float half = 0.5f * s.scale;
    const Vec2 a = map.Map(s.position.x - half, s.position.y + half);
    const Vec2 b = map.Map(s.position.x + half, s.position.y - half);
    const SDL_Color c = ToSdl(s.tint);
    auto& v = impl_->vertices;
    const size_t at = v.size();
    v.resize(at + 4);
    v[at] = {{a.x, a.y}, c, {0, 0}};
    v[at + 1] = {{b.x, a.y}, c, {0, 0}};
    v[at + 2] = {{b.x, b.y}, c, {0, 0}};
    v[at + 3] = {{a.x, b.y}, c, {0, 0}};
}

// Lists the drawn sprites in store order, which then breaks ties between equal draw orders. The
// list's memory is reused between calls.
void Renderer::DrawSprites(const SpriteStore& store) {
    auto& order = impl_->order;
    order.clear();
    const auto& all = store.all();
    for (size_t i = 0; i < all.size(); ++i)
        if (all[i].Drawn()) order.push_back(static_cast<uint32_t>(i));
    DrawSprites(store, order);
}

void Renderer::DrawSprites(const SpriteStore& store, std::span<const uint32_t> indices) {
    if (backend_ == RenderBackend::None) return;
    const auto& all = store.all();
    // Draw order: sort only when the orders differ (they rarely do).
    const auto orderOf = [&all](uint32_t i) { return all[i].order; };
    bool sorted = true;
    for (size_t k = 1; k < indices.size() && sorted; ++k)
        sorted = orderOf(indices[k - 1]) <= orderOf(indices[k]);
    std::vector<uint32_t> byOrder;
    if (!sorted) {
        byOrder.assign(indices.begin(), indices.end());
        std::stable_sort(byOrder.begin(), byOrder.end(),
                         [&](uint32_t l, uint32_t r) { return orderOf(l) < orderOf(r); });
        indices = byOrder;
    }
    SubmitBatch();
    impl_->batchTexture = nullptr;
    impl_->batchWhite.reset();
    impl_->vertices.reserve(impl_->vertices.size() + indices.size() * 4);
    const PixelMap map = WorldPixels();  // one camera for every sprite
    for (const uint32_t i : indices)
        if (i < all.size() && all[i].Drawn()) AppendSprite(all[i], map);
    SubmitBatch();
}

void Renderer::DrawCellGrid(const CellGrid& grid) {
    if (!impl_->sdl || grid.width <= 0 || grid.height <= 0) return;
    // A grid whose texel count does not match its size is skipped; the upload in Run reads width *
    // height texels.
    if (grid.texels.size() != static_cast<size_t>(grid.width) * grid.height) return;
    SubmitBatch();
    auto& grids = impl_->grids;
    if (impl_->gridsUsed == grids.size()) grids.emplace_back();
    // A copy, so the caller may change the grid before the flush. Each grid queued in a frame has
    // its own slot.
    grids[impl_->gridsUsed].assign(grid.texels.begin(), grid.texels.end());
    Impl::Command c{Impl::Command::Kind::Grid};
    c.first = impl_->gridsUsed++;
    c.gridW = grid.width;
    c.gridH = grid.height;
    // Cells are centred on whole steps from the origin, so the edge lies half a unit out: a grid
    // 10 wide at x = 0 covers -0.5 to 9.5.
    const float left = grid.origin.x - 0.5f, bottom = grid.origin.y - 0.5f;
    const Vec2 a = WorldToPixel({left, bottom + static_cast<float>(grid.height), 0});
    const Vec2 b = WorldToPixel({left + static_cast<float>(grid.width), bottom, 0});
    // a is the top left corner, so the first texel row appears at the top of the grid.
    c.dst = {a.x, a.y, b.x - a.x, b.y - a.y};
    impl_->commands.push_back(c);
    ++stats_.gridDraws;
}

// --- text ---

bool Renderer::hasFont() const {
    return impl_->glyphs && impl_->glyphs->ok();
}

GlyphCache* Renderer::glyphs() {
    return hasFont() ? impl_->glyphs.get() : nullptr;
}

// Wraps the glyph's page with its size, which AppendQuad needs to judge large quads, and its white
// spot, which lets solid quads join a text batch.
UiTexture Renderer::GlyphTexture(const Glyph& glyph) const {
    UiTexture t;
    t.texture = glyph.texture;
    t.width = t.height = GlyphCache::kPageSize;
    if (impl_->glyphs) t.white = impl_->glyphs->WhiteUv();
    return t;
}

// Adds up the advances at the rounded size, so 12.4 measures as 12. DrawText rounds and clamps in
// the same way; the two must agree, or centred and right-aligned text would shift.
float Renderer::MeasureText(std::string_view utf8, float pixelSize) {
    if (!hasFont()) return 0;
    const int size = std::clamp(static_cast<int>(std::lround(pixelSize)), 4, 512);
    float w = 0;
    // NextCodepoint moves i past the bytes it reads, so the loop has no step of its own.
    for (size_t i = 0; i < utf8.size();)
        w += static_cast<float>(
            impl_->glyphs->Advance(NextCodepoint(utf8.data(), utf8.size(), i), size));
    return w;
}

float Renderer::DrawText(std::string_view utf8, Vec2 pos, float pixelSize, Color color,
                         TextAlign align, const TextAnimator* animator, float scale) {
    if (!hasFont() || color.a <= 0 || scale <= 0) return 0;
    const int size = std::clamp(static_cast<int>(std::lround(pixelSize)), 4, 512);
    const float width = MeasureText(utf8, pixelSize);
    float pen = pos.x;
    if (align == TextAlign::Center) pen -= width / 2;
    if (align == TextAlign::Right) pen -= width;
    // The whole line scales about its anchor: the aligned x, the middle of the line.
    const float midY = pos.y + static_cast<float>(impl_->glyphs->LineHeight(size)) / 2;
    int letter = 0;
    for (size_t i = 0; i < utf8.size(); ++letter) {
        const Glyph& g = impl_->glyphs->Get(NextCodepoint(utf8.data(), utf8.size(), i), size);
        const GlyphLook look = animator ? animator->Letter(letter) : GlyphLook{};
        if (g.texture && look.alpha > 0 && look.scale > 0) {
            const float cx = pen + static_cast<float>(g.width) / 2;
            const float cy = pos.y + static_cast<float>(g.height) / 2 - look.lift * pixelSize;
            const float sx = pos.x + (cx - pos.x) * scale, sy = midY + (cy - midY) * scale;
            const float hw = static_cast<float>(g.width) * look.scale * scale / 2;
            const float hh = static_cast<float>(g.height) * look.scale * scale / 2;
            UseTexture(GlyphTexture(g));
            Color c =
                g.color ? Color{1, 1, 1, color.a} : color;  // a colour picture keeps its colours
            c.a *= look.alpha;
            AppendQuad({{{sx - hw, sy - hh}, {sx + hw, sy - hh}, {sx + hw, sy + hh},
                         {sx - hw, sy + hh}}},
                       g.uv0, g.uv1, c);
        }
        pen += static_cast<float>(g.advance);
    }
    return width * scale;
}

// --- UI textures ---

UiTexture Renderer::CreateTexture(int width, int height, const uint8_t* rgba,
                                  std::optional<Vec2> whiteTexel) {
    UiTexture t;
    if (!impl_->sdl || width <= 0 || height <= 0) return t;
    t.texture = SDL_CreateTexture(impl_->sdl, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                  width, height);
    if (!t.texture) {
        Log::Error(SdlError("Renderer: cannot create a texture"));
        return t;
    }
    if (rgba) SDL_UpdateTexture(t.texture, nullptr, rgba, width * 4);
    SDL_SetTextureBlendMode(t.texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t.texture, SDL_ScaleModeLinear);
    t.width = width;
    t.height = height;
    // The half texel points at the texel's centre, where linear filtering mixes in no neighbour.
    // Texel 0 of a texture 256 wide gives 0.5 / 256.
    if (whiteTexel)
        t.white = Vec2{(whiteTexel->x + 0.5f) / static_cast<float>(width),
                       (whiteTexel->y + 0.5f) / static_cast<float>(height)};
    return t;
}

// Takes effect at once and not in queue order: quads queued earlier but not yet flushed will show
// the new pixels. pitch is the length of a source row in bytes.
void Renderer::UpdateTexture(const UiTexture& texture, int x, int y, int w, int h,
                             const uint8_t* rgba, int pitch) {
    if (!texture || w <= 0 || h <= 0 || !rgba) return;
    const SDL_Rect r{x, y, w, h};
    if (SDL_UpdateTexture(texture.texture, &r, rgba, pitch) != 0)
        Log::Error(SdlError("Renderer: cannot update a texture"));
}

// Queued commands may still hold the pointer, so the texture waits in doomed until Execute has
// drawn them. The caller's handle is emptied right away.
void Renderer::DestroyTexture(UiTexture& texture) {
    if (texture.texture) impl_->doomed.push_back(texture.texture);
    texture = {};
}

// Makes the open batch fit the next quad. An empty texture asks for solid colour: a textured batch
// with a white spot can stay open, so a panel between two texts need not split them, while one
// without it is closed.
void Renderer::UseTexture(const UiTexture& texture) {
    Impl& m = *impl_;
    if (!texture) {
        if (m.batchTexture && !m.batchWhite) {
            SubmitBatch();
            m.batchTexture = nullptr;
        }
        return;
    }
    if (texture.texture != m.batchTexture) {
        SubmitBatch();
        m.batchTexture = texture.texture;
        m.batchWhite = texture.white;
        m.batchTexels = {static_cast<float>(texture.width), static_cast<float>(texture.height)};
    }
}

// UseTexture must come first, because the limit depends on the batch texture's size. With a
// largest texel coordinate of 2048 a turned quad may cover 2^28 / 2048 = 131072 pixels, about 362
// by 362, before it is tiled.
void Renderer::AppendQuad(const QuadCorners& p, Vec2 uv0, Vec2 uv1, Color color) {
    const SDL_Color c = ToSdl(color);
    // Texel coordinates as the rasteriser sees them (1 at least: solid quads count by area).
    const Vec2 texels = impl_->batchTexture ? impl_->batchTexels : Vec2{1, 1};
    const float texel = std::max({std::fabs(uv0.x) * texels.x, std::fabs(uv1.x) * texels.x,
                                  std::fabs(uv0.y) * texels.y, std::fabs(uv1.y) * texels.y, 1.0f});
    const float load = QuadArea(p) * texel;
    if (load <= kMaxAreaTimesTexel || Upright(p)) return PushQuad(p, uv0, uv1, c);
    AppendTiles(p, uv0, uv1, c, load);
}

// Corners run clockwise from the top left; uv0 belongs to corner 0 and uv1 to corner 2.
void Renderer::PushQuad(const QuadCorners& p, Vec2 uv0, Vec2 uv1, SDL_Color c) {
    auto& v = impl_->vertices;
    v.push_back({{p[0].x, p[0].y}, c, {uv0.x, uv0.y}});
    v.push_back({{p[1].x, p[1].y}, c, {uv1.x, uv0.y}});
    v.push_back({{p[2].x, p[2].y}, c, {uv1.x, uv1.y}});
    v.push_back({{p[3].x, p[3].y}, c, {uv0.x, uv1.y}});
}

void Renderer::AppendTiles(const QuadCorners& p, Vec2 uv0, Vec2 uv1, SDL_Color c, float load) {
    // n tiles a side divide the area by n squared, hence the square root. A load of five times the
    // limit gives 2.24, rounded up to 3, so nine tiles with 5/9 of the limit each.
    const float tiles = std::ceil(std::sqrt(load / kMaxAreaTimesTexel));
    // Beyond this the quad spans millions of pixels: nothing sensible to draw.
    if (!(tiles <= kMaxTilesPerSide)) return;
    // The negated test above also turns away NaN, so this cast gets a value that fits.
    int n = static_cast<int>(tiles);
    // The part of the output that can show anything: the drawn area, cut by the clip.
    const Impl& m = *impl_;
    float vx0 = 0, vy0 = 0, vx1 = static_cast<float>(width_), vy1 = static_cast<float>(height_);
    if (m.clipOn) {
        vx0 = std::max(vx0, static_cast<float>(m.clip.x));
        vy0 = std::max(vy0, static_cast<float>(m.clip.y));
        vx1 = std::min(vx1, static_cast<float>(m.clip.x + m.clip.w));
        vy1 = std::min(vy1, static_cast<float>(m.clip.y + m.clip.h));
    }
    if (vx1 <= vx0 || vy1 <= vy0) return;
    // Only the tiles that can reach it: the visible corners in the quad's own coordinates
    // (s along the top edge, t down the left one), for a quad that is a parallelogram.
    int i0 = 0, i1 = n, j0 = 0, j1 = n;
    const Vec2 e1{p[1].x - p[0].x, p[1].y - p[0].y}, e2{p[3].x - p[0].x, p[3].y - p[0].y};
    // Zero when the edges are parallel or one has no length; the solution below divides by it.
    const float det = e1.x * e2.y - e1.y * e2.x;
    // In a parallelogram opposite corners have equal sums, so this is the distance from one. One
    // percent of the edge lengths is tolerated.
    const float skew = std::fabs(p[0].x + p[2].x - p[1].x - p[3].x) +
                       std::fabs(p[0].y + p[2].y - p[1].y - p[3].y);
    if (det != 0 && skew <= 0.01f * (std::fabs(e1.x) + std::fabs(e1.y) + std::fabs(e2.x) + std::fabs(e2.y))) {
        float s0 = 1, s1 = 0, t0 = 1, t1 = 0;
        for (const Vec2 q : {Vec2{vx0, vy0}, Vec2{vx1, vy0}, Vec2{vx1, vy1}, Vec2{vx0, vy1}}) {
            const float dx = q.x - p[0].x, dy = q.y - p[0].y;
            // Solves q = p0 + s * e1 + t * e2. With e1 = (100, 0), e2 = (0, 50) and q 25 right of
            // and 10 below p0, det is 5000, s is 0.25 and t is 0.2.
            const float s = (dx * e2.y - dy * e2.x) / det, t = (e1.x * dy - e1.y * dx) / det;
            s0 = std::min(s0, s), s1 = std::max(s1, s), t0 = std::min(t0, t), t1 = std::max(t1, t);
        }
        // Clamps before the cast, because a view far from the quad could give a value no int can
        // hold.
        const auto index = [n](float f) {
            return static_cast<int>(std::clamp(f * static_cast<float>(n), 0.0f, static_cast<float>(n)));
        };
        // Starts one tile early to absorb rounding and slight skew; the end is exclusive. With n =
        // 8 and s from 0.3 to 0.6, the columns are 1 to 4.
        i0 = std::max(0, index(s0) - 1), i1 = std::min(n, index(s1) + 1);
        j0 = std::max(0, index(t0) - 1), j1 = std::min(n, index(t1) + 1);
    } else {
        n = std::min(n, kMaxTilesPerSideUnshaped);
        i1 = j1 = n;
    }
    const float fn = static_cast<float>(n);
    const auto at = [&p](float s, float t) {  // bilinear between the corners
        const float top_x = p[0].x + (p[1].x - p[0].x) * s, top_y = p[0].y + (p[1].y - p[0].y) * s;
        const float bot_x = p[3].x + (p[2].x - p[3].x) * s, bot_y = p[3].y + (p[2].y - p[3].y) * s;
        return Vec2{top_x + (bot_x - top_x) * t, top_y + (bot_y - top_y) * t};
    };
    for (int j = j0; j < j1; ++j)
        for (int i = i0; i < i1; ++i) {
            // Both edges come from whole indices over n, so neighbouring tiles compute identical
            // shared corners and leave no seam.
            const float s0 = static_cast<float>(i) / fn, s1 = static_cast<float>(i + 1) / fn;
            const float t0 = static_cast<float>(j) / fn, t1 = static_cast<float>(j + 1) / fn;
            const QuadCorners q{at(s0, t0), at(s1, t0), at(s1, t1), at(s0, t1)};
            float x0 = q[0].x, y0 = q[0].y, x1 = x0, y1 = y0;
            for (const Vec2& k : q) {
                x0 = std::min(x0, k.x), y0 = std::min(y0, k.y);
                x1 = std::max(x1, k.x), y1 = std::max(y1, k.y);
            }
            // The range above is a box in the quad's own coordinates, so a turned quad still has
            // tiles in it that miss the view. Their bounding boxes sort them out here.
            if (x1 < vx0 || x0 > vx1 || y1 < vy0 || y0 > vy1) continue;
            PushQuad(q, {Lerp(uv0.x, uv1.x, s0), Lerp(uv0.y, uv1.y, t0)},
                     {Lerp(uv0.x, uv1.x, s1), Lerp(uv0.y, uv1.y, t1)}, c);
        }
}

void Renderer::DrawQuad(const UiTexture& texture, const QuadCorners& corners, Vec2 uv0, Vec2 uv1,
                        Color color) {
    // An empty texture ends here; UseTexture would otherwise take it as a request for solid
    // colour.
    if (!impl_->sdl || !texture) return;
    UseTexture(texture);
    AppendQuad(corners, uv0, uv1, color);
}

void Renderer::FillQuad(const QuadCorners& corners, Color color) {
    if (!impl_->sdl) return;
    UseTexture({});
    // UseTexture({}) leaves a texture bound only when it has a white spot, so the optional holds a
    // value here. All four corners share that point, which makes the quad plain colour.
    const Vec2 uv = impl_->batchTexture ? *impl_->batchWhite : Vec2{};
    AppendQuad(corners, uv, uv, color);
}

// Null turns clipping off. The rectangle is in pixels of the drawn area and applies to what is
// queued after it.
void Renderer::SetClip(const Rect* clip) {
    Impl& m = *impl_;
    if (!m.sdl) return;
    SDL_Rect r{};
    if (clip) {
        // Rounds outwards so that partly covered pixels stay visible: x 10.4 with width 5.2
        // becomes 10 to 16. A negative size ends up as an empty clip.
        const int x0 = static_cast<int>(std::floor(clip->x));
        const int y0 = static_cast<int>(std::floor(clip->y));
        const int x1 = static_cast<int>(std::ceil(clip->x + clip->w));
        const int y1 = static_cast<int>(std::ceil(clip->y + clip->h));
        r = {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    }
    const bool on = clip != nullptr;
    // Setting the same clip again is dropped, which keeps the open batch from being split for
    // nothing.
    if (on == m.clipOn && (!on || (r.x == m.clip.x && r.y == m.clip.y && r.w == m.clip.w &&
                                   r.h == m.clip.h)))
        return;
    // The quads so far belong to the old clip and have to be queued ahead of the change.
    SubmitBatch();
    Impl::Command c{Impl::Command::Kind::Clip};
    c.clip = r;
    c.clipOn = on;
    m.commands.push_back(c);
    m.clipOn = on;
    m.clip = r;
}

// --- output ---

void Renderer::Flush() {
    SubmitBatch();
    impl_->Execute();
}

void Renderer::Present() {
    SubmitBatch();
    impl_->Execute();
    if (impl_->sdl) SDL_RenderPresent(impl_->sdl);
}

// Flushes first so the picture holds everything queued so far. Call it before Present, after which
// the back buffer's content is no longer defined.
std::optional<Image> Renderer::ReadPixels() {
    if (!impl_->sdl) return std::nullopt;
    SubmitBatch();
    impl_->Execute();
    std::vector<uint8_t> bytes(static_cast<size_t>(width_) * height_ * 4);
    if (SDL_RenderReadPixels(impl_->sdl, nullptr, SDL_PIXELFORMAT_RGBA32, bytes.data(),
                             width_ * 4) != 0) {
        Log::Error(SdlError("Renderer: cannot read the pixels"));
        return std::nullopt;
    }
    Image image(width_, height_);
    // Rows arrive from the top down, which is why the pixels are set counting from the top.
    const uint8_t* p = bytes.data();
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x, p += 4)
            image.SetPixelFromTop(x, y,
                                  {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f});
    return image;
}

// Reads the current frame, so it flushes the queue too. False when there are no pixels to read or
// the image cannot be saved.
bool Renderer::SavePng(const std::string& path) {
    const auto image = ReadPixels();
    if (!image) {
        Log::Error("Renderer: nothing to save in " + path);
        return false;
    }
    return image->SavePng(path);
}

}  // namespace engine
