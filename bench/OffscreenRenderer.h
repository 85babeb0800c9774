// The off-screen renderer at the phone's design size that the drawing benchmarks use.
#pragma once

#include <memory>

#include "platform/engine/Renderer.h"

inline std::unique_ptr<engine::Renderer> Offscreen() {
    engine::RendererOptions o;
    o.backend = engine::RenderBackend::Offscreen;
    o.width = 1080;
    o.height = 2340;
    return engine::Renderer::Create(o);
}
