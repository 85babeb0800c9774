// The message dialog. For now it records the texts it is asked to show.
#pragma once

#include <string>
#include <vector>

class UI_ConformView {
public:
    static void Show(const std::string& text);
    static const std::vector<std::string>& Shown();
    static void ClearRecord();

private:
    static inline std::vector<std::string> shown_;
};
