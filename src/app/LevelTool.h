// sandwell level: makes and reads the backend's daily level values and builds levels
// headless. encode turns a level picture into a title-data value, decode builds the level of
// such a value, builtin builds the built-in daily level of a date; both write the result as
// a level snapshot.
#pragma once

#include <string>
#include <vector>

int RunLevel(const std::vector<std::string>& args);
