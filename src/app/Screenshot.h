// A picture of the game as it stands, drawn off-screen (no display needed) at the design
// screen size and saved as PNG.
#pragma once

#include <string>

class GameWorld;

// Renders the world's current frame at 1080 x 2340 into `path`; false (and a log line) when
// it could not be drawn or written.
bool RenderScreenshot(GameWorld& world, const std::string& path);
