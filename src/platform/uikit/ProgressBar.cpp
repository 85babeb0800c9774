/*
 * Keeps a value within its range and shows it by resizing one child and writing text into another.
 * Each setter ends in Update, which does nothing for a child that was not found, so values may be
 * set before SetupFromChildren.
 */
#include "platform/uikit/ProgressBar.h"

#include <algorithm>
#include <cmath>

namespace uikit {

namespace {

std::string Number(float v) {
    if (std::fabs(v - std::round(v)) < 1e-4f) return std::to_string(static_cast<long>(std::lround(v)));
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", static_cast<double>(v));
    std::string s = buf;
    while (!s.empty() && s.back() == '0') s.pop_back();
    return s;
}

}  // namespace

void ProgressBar::SetMin(float min) {
    min_ = min;
    SetValue(value_);
}

void ProgressBar::SetMax(float max) {
    max_ = max;
    SetValue(value_);
}

void ProgressBar::SetValue(float value) {
    // An empty or reversed range has no valid span to clamp to, so the value becomes min_ and
    // Ratio gives 0.
    value_ = max_ > min_ ? std::clamp(value, min_, max_) : min_;
    Update();
}

float ProgressBar::Ratio() const {
    return max_ > min_ ? (value_ - min_) / (max_ - min_) : 0;
}

void ProgressBar::SetupFromChildren() {
    bar_ = GetChild("bar");
    title_ = GetChild("title");
    // Must be read before Update cuts the bar, since later widths derive from it: 200 at ratio
    // 0.25 gives 50.
    barWidth_ = bar_ ? bar_->width() : 0;
    Update();
}

void ProgressBar::Update() {
    if (bar_) bar_->SetSize(barWidth_ * Ratio(), bar_->height());
    if (!title_) return;
    switch (titleType) {
        case TitleType::Percent:
            title_->SetText(std::to_string(static_cast<long>(std::lround(Ratio() * 100))) + "%");
            break;
        case TitleType::Value: title_->SetText(Number(value_)); break;
        case TitleType::ValueAndMax: title_->SetText(Number(value_) + "/" + Number(max_)); break;
        case TitleType::Max: title_->SetText(Number(max_)); break;
    }
}

}  // namespace uikit
