#include "ui/UIManager.h"

void UIManager::SetVolume(float vol) {
    clickVolume_ = vol * 0.8f;
}

float UIManager::ClickVolume() {
    return clickVolume_;
}
