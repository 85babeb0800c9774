// Tells the toolkit which class to make for each component of the package "MainUI", and
// checks at start-up that every one of them can be made and finds its elements.
#pragma once

#include <string>

namespace MainUI {

class MainUIBinder {
public:
    // Registers every screen and item class under its package address. Must run before any
    // component of the package is made.
    static void BindAll();
    // Makes every registered item once; false with `error` naming the file and the element
    // of the first item that is missing, of the wrong kind or lacks an element. Start-up
    // stops on false, so past it every element a screen or item binds exists.
    static bool Check(std::string* error);
};

}  // namespace MainUI
