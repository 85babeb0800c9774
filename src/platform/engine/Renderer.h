// Draws a frame: the world through the orthographic camera, then the UI on top.
//
// Backends: an SDL2 window (accelerated, vsync), the SDL2 software renderer into an
// off-screen surface (screenshots without a display), and none (every call does nothing).
//
// The world comes in two forms. A CellGrid is one texel per cell, uploaded to a streaming
// texture and scaled up with nearest filtering: the cheap way to draw grains that sit
// exactly on their cells. Sprites (grains off their cells, scaled or fading) are drawn as
// quads, all of them in one batched geometry call.
//
//   renderer->BeginFrame(background);
//   renderer->SetCamera(scene.camera());
//   renderer->DrawCellGrid(grid);
//   renderer->DrawSprites(scene.sprites(), offCellIndices);
//   renderer->DrawText("1250", {540, 100}, 64, white, TextAlign::Center);
//   renderer->Present();
//
// The UI draws textured and solid quads with any four corners (rotated, scaled), tinted per
// quad, optionally cut by a clip rectangle. Consecutive quads of one texture and one clip go
// out as one geometry call; solid quads join the batch of a texture that has a white texel.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Camera.h"
#include "platform/engine/Image.h"
#include "platform/engine/Math.h"
#include "platform/engine/SpriteStore.h"

struct SDL_Texture;
struct SDL_Color;

namespace engine {

class GlyphCache;
struct Glyph;
class TextAnimator;

enum class RenderBackend { Window, Offscreen, None };

struct RendererOptions {
    RenderBackend backend = RenderBackend::Window;
    int width = 432;  // window size in screen coordinates, or the off-screen size in pixels
    int height = 936;
    std::string title = "sandwell";
    bool vsync = true;
    // Width over height of the drawn area, centred in the output with bars of the clear
    // colour around it; 0: the whole output.
    float aspect = 0;
};

// One texel per cell, rows stored from the top (the highest row first), RGBA bytes.
struct CellGrid {
    int width = 0;
    int height = 0;
    Vec2 origin;  // world position of the centre of the bottom-left cell
    std::vector<uint32_t> texels;

    CellGrid() = default;
    CellGrid(int w, int h, Vec2 o)
        : width(w), height(h), origin(o), texels(static_cast<size_t>(w) * h, 0) {}
    // Texel of cell (x, y), y counted up from the bottom row.
    uint32_t& at(int x, int y) { return texels[static_cast<size_t>(height - 1 - y) * width + x]; }
    uint32_t at(int x, int y) const {
        return texels[static_cast<size_t>(height - 1 - y) * width + x];
    }
    void Clear() { std::fill(texels.begin(), texels.end(), 0u); }
    // The bytes r, g, b, a in memory order.
    static uint32_t Pack(Color c);
};

// A rectangle: world units for world drawing, pixels (y down from the top) for the UI.
struct Rect {
    float x = 0, y = 0, w = 0, h = 0;
};

struct ColoredRect {
    Rect rect;
    Color color;
};

enum class TextAlign { Left, Center, Right };

// A texture for UI drawing (RGBA, linear filtering). `white` is the uv of an opaque white
// texel, when the texture has one.
struct UiTexture {
    SDL_Texture* texture = nullptr;
    int width = 0;
    int height = 0;
    std::optional<Vec2> white;
    explicit operator bool() const { return texture != nullptr; }
};

// Corners of a quad in output pixels: top-left, top-right, bottom-right, bottom-left of the
// texture region uv0..uv1.
using QuadCorners = std::array<Vec2, 4>;

class Renderer {
public:
    // Null (and `error` says why) when the backend cannot be opened.
    static std::unique_ptr<Renderer> Create(const RendererOptions& options,
                                            std::string* error = nullptr);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    RenderBackend backend() const { return backend_; }
    // Differs between any two renderers of a run: textures of one are useless to another.
    uint64_t serial() const { return serial_; }
    // Size of the drawn area in pixels (the window's drawable size may differ from its size).
    int width() const { return width_; }
    int height() const { return height_; }
    // Re-reads the output size after a window resize; true when it changed.
    bool RefreshSize();
    // Window pixels to pixels of the drawn area (they differ on high-density displays).
    Vec2 WindowToOutput(Vec2 window) const;

    void BeginFrame(Color clear);

    // World drawing, through the camera set last.
    void SetCamera(const Camera& camera) { camera_ = camera; }
    void FillWorldRects(std::span<const ColoredRect> rects);
    void DrawCellGrid(const CellGrid& grid);
    // Every drawn sprite of the store, or only those at the given indices.
    void DrawSprites(const SpriteStore& store);
    void DrawSprites(const SpriteStore& store, std::span<const uint32_t> indices);
    // World point to output pixels (y down from the top).
    Vec2 WorldToPixel(Vec3 world) const;

    // UI drawing, in output pixels, y down from the top.
    void FillRects(std::span<const ColoredRect> rects);
    void FillRect(Rect rect, Color color) {
        const ColoredRect one{rect, color};
        FillRects({&one, 1});
    }
    // Draws one line of text whose top is at pos.y, aligned on pos.x; returns its width. An
    // animator gives each letter its own scale, lift and alpha; `scale` scales the whole
    // line about its anchor. Nothing is drawn without a font.
    float DrawText(std::string_view utf8, Vec2 pos, float pixelSize, Color color,
                   TextAlign align = TextAlign::Left, const TextAnimator* animator = nullptr,
                   float scale = 1);
    float MeasureText(std::string_view utf8, float pixelSize);
    bool hasFont() const;
    // The glyph atlas (null without a font), for text laid out by its caller.
    GlyphCache* glyphs();
    // A glyph's atlas page as a texture to draw its quad with.
    UiTexture GlyphTexture(const Glyph& glyph) const;

    // UI textures. Null (an empty texture) for the none backend or on failure. A destroyed
    // texture stays valid until the frame that used it has been drawn. Without `rgba` the
    // texels are left for UpdateTexture (undefined until then).
    UiTexture CreateTexture(int width, int height, const uint8_t* rgba,
                            std::optional<Vec2> whiteTexel = std::nullopt);
    // Replaces the texels of the rectangle x, y, w, h with `rgba` rows `pitch` bytes apart.
    void UpdateTexture(const UiTexture& texture, int x, int y, int w, int h, const uint8_t* rgba,
                       int pitch);
    void DestroyTexture(UiTexture& texture);
    // A quad of `texture` (uv0 top-left, uv1 bottom-right of its region), tinted by `color`.
    void DrawQuad(const UiTexture& texture, const QuadCorners& corners, Vec2 uv0, Vec2 uv1,
                  Color color);
    // A solid quad; it joins the current batch when that batch's texture has a white texel.
    void FillQuad(const QuadCorners& corners, Color color);
    // Cuts the following UI drawing to `clip` (output pixels); null: no cut.
    void SetClip(const Rect* clip);
    const std::string& fontPath() const { return fontPath_; }

    // Rasterises everything submitted so far (the benchmarks separate this from submitting).
    void Flush();
    void Present();
    // The pixels drawn so far this frame; nullopt for the none backend.
    std::optional<Image> ReadPixels();
    bool SavePng(const std::string& path);

    // What the current frame submitted.
    struct Stats {
        int geometryCalls = 0;
        int quads = 0;
        int gridDraws = 0;
    };
    const Stats& stats() const { return stats_; }

    // The first CJK-capable font found on this system, else another usable one, else "".
    static std::string FindFont();
    // The fonts found on this system for letters the first lacks (emoji, symbols), in order.
    static std::vector<std::string> FindFallbackFonts();

private:
    struct Impl;
    Renderer(RenderBackend backend, std::unique_ptr<Impl> impl);
    void SubmitQuads(std::span<const ColoredRect> rects, bool world);
    // World to output pixels through the current camera.
    struct PixelMap {
        float left, top, ppu;
        Vec2 Map(float x, float y) const { return {(x - left) * ppu, (top - y) * ppu}; }
    };
    PixelMap WorldPixels() const;
    void AppendSprite(const Sprite& s, const PixelMap& map);
    // Opens a batch for `texture` (closing one of another texture); solid quads (null) join
    // an open batch whose texture has a white texel.
    void UseTexture(const UiTexture& texture);
    // A quad of the open batch; a large turned one goes out in tiles the rasteriser can take.
    void AppendQuad(const QuadCorners& corners, Vec2 uv0, Vec2 uv1, Color color);
    void PushQuad(const QuadCorners& corners, Vec2 uv0, Vec2 uv1, SDL_Color color);
    void AppendTiles(const QuadCorners& corners, Vec2 uv0, Vec2 uv1, SDL_Color color, float load);
    void SubmitBatch();

    RenderBackend backend_;
    uint64_t serial_;
    std::unique_ptr<Impl> impl_;
    int width_ = 0;
    int height_ = 0;
    Camera camera_;
    Stats stats_;
    std::string fontPath_;
};

}  // namespace engine
