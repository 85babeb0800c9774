// sandwell backend: the maker's tool for the embedded backend service of a data folder. It
// prints accounts, statistics, leaderboards, inventories, title data and player events as
// JSON, writes title-data values and grants items. Exit 0 on success, 2 on a usage error,
// 1 on a fault, with one line naming it.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

int RunBackend(const std::vector<std::string>& args);
// The same, printing to `out`.
int RunBackend(const std::vector<std::string>& args, std::FILE* out);
