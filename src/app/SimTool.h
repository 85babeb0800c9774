// `sandwell sim --in FILE --ticks N --out FILE`: settles a level snapshot for N sand ticks
// and reports every clear, for level makers.
#pragma once

#include <string>
#include <vector>

int RunSim(const std::vector<std::string>& args);
