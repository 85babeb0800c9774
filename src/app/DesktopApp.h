// `sandwell` with no tool name: the game in a window. The left mouse button is finger 0;
// the keys do what the on-screen buttons do. Exits 1 (naming `sandwell play`) where no
// display can be opened.
#pragma once

#include <string>
#include <vector>

int RunDesktop(const std::vector<std::string>& args);
