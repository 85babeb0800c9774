#include "ui/UI_ConformView.h"

void UI_ConformView::Show(const std::string& text) {
    shown_.push_back(text);
}

const std::vector<std::string>& UI_ConformView::Shown() {
    return shown_;
}

void UI_ConformView::ClearRecord() {
    shown_.clear();
}
