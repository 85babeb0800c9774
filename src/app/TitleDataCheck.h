// What the maker may store under the title-data keys the game reads as numbers, switches,
// addresses and date-times, checked with the game's own readers before the value is stored:
// a value the game cannot read would stop every player's start-up at a dialog.
#pragma once

#include <string>

class TitleDataCheck {
public:
    // Why `value` cannot be stored under `key` (naming the key and the form it needs), or
    // empty when it can. Keys the game reads as plain text, and all others, take any value.
    static std::string Fault(const std::string& key, const std::string& value);
};
