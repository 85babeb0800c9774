// sandwell backend: the maker's tool for the embedded backend service of a data folder. It
// prints accounts, statistics, leaderboards, inventories, title data and player events as
// JSON, writes title-data values (those the game reads as numbers, switches, addresses and
// date-times only in a form the game reads), grants items and checks the whole file. It
// opens an existing database only, read-only for show and check, and reports damage
// without repairing it. Exit 0 on success, 2 on a usage error, 1 on a fault, with one line
// naming it.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

int RunBackend(const std::vector<std::string>& args);
// The same, printing to `out`.
int RunBackend(const std::vector<std::string>& args, std::FILE* out);
