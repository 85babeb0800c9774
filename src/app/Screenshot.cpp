#include "app/Screenshot.h"

#include "app/GameWorld.h"
#include "app/WellView.h"
#include "platform/engine/Log.h"
#include "platform/engine/Renderer.h"

bool RenderScreenshot(GameWorld& world, const std::string& path) {
    engine::RendererOptions options;
    options.backend = engine::RenderBackend::Offscreen;
    options.width = 1080;
    options.height = 2340;
    std::string error;
    const auto renderer = engine::Renderer::Create(options, &error);
    if (!renderer) {
        engine::Log::Error("Screenshot: " + error);
        return false;
    }
    WellView view(world);
    view.Prepare();
    view.Draw(*renderer);
    world.ui.Draw(*renderer);  // the screens over the world
    // The ad network's banner and video panel over both, as on screen.
    if (world.adSdk) world.adSdk->Draw(*renderer, {0, 0, 1080, 2340});
    return renderer->SavePng(path);
}
