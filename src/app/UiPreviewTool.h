// sandwell ui preview: draws one item of the UI package off-screen at 1080 x 2340 and saves
// it as PNG, so a designer sees a screen without playing to it. The item is shown in a window
// as the game shows it (full screen, or centred over the modal layer), its controllers on
// the pages asked for, its lists filled with sample entries, its transitions played on.
#pragma once

#include <string>
#include <vector>

int RunUi(const std::vector<std::string>& args);
