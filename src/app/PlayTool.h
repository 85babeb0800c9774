// `sandwell play [--seed S] [--data-dir DIR] [--script FILE]`: runs the game headless from a
// script of commands (one per line, # starts a comment) and prints every event and log
// line as JSON. Without --script it plays the demo script from the assets.
#pragma once

#include <string>
#include <vector>

int RunPlay(const std::vector<std::string>& args);
