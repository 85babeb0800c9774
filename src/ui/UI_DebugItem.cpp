/*
 * Ties a slider and a number field to one tunable value of the running game. SetInfo shows the
 * value and registers the handlers; from then on a slider move rewrites the text, a typed number
 * that passes TypedNumber moves the slider, and both paths end in SetValue, which reads the slider
 * alone. The text is therefore a view or a request, not the source of the value. The row's type
 * selects the game field in both ValueInForce and SetValue, so a new type needs a case in each.
 */
#include "ui/UI_DebugItem.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "game/GameLogicMain.h"
#include "game/SandGroupCtrl.h"
#include "ui/UIHelper.h"

namespace MainUI {

using uikit::EventCallback;

namespace {

// The shortest decimal text that reads back as `v` ("27", "0.02"): the values are the
// game's floats, and the slider holds floats.
std::string Decimal(float v) {
    char text[32];
    const auto r = std::to_chars(text, text + sizeof text, v);
    // to_chars writes no terminating zero, so the end comes from r.ptr; the shortest form of a
    // float fits well within 32 characters.
    return std::string(text, r.ptr);
}

}  // namespace

void UI_DebugItem::ConstructComponent() {
    uikit::Component::ConstructComponent();
    m_LabelEditNum = UIBind::Input(*this, "LabelEditNum");
    m_LabelName = UIBind::Text(*this, "LabelName");
    m_SliderBar = UIBind::Slider(*this, "SliderBar");
}

double UI_DebugItem::ValueInForce(Config::DebugType type) {
    const GameLogicMain* logic = UIHelper::Logic();
    if (!logic || !logic->sandGroupCtrl) return 0;
    const SandGroupCtrl& group = *logic->sandGroupCtrl;
    switch (type) {
        case Config::DebugType::TypeNormalSpeed:
            return group.normalSpeed;
        case Config::DebugType::TypeHighSpeed:
            return group.highSpeed;
        case Config::DebugType::HapitcGap:
            return logic->hapticGap;
        case Config::DebugType::ColorNum:
            return group.ColorNum;
    }
    return 0;
}

void UI_DebugItem::SetInfo(const std::string& Name, double min, double max, double cur,
                           Config::DebugType type) {
    m_LabelName->SetText(Name);
    min_ = min;
    max_ = max;
    ShowValue(cur);
    m_SliderBar->onChanged.Add(EventCallback::Of<&UI_DebugItem::OnChanged>(this));
    m_LabelEditNum->onChanged.Add(EventCallback::Of<&UI_DebugItem::OnEditChanged>(this));
    m_LabelEditNum->onFocusOut.Add(EventCallback::Of<&UI_DebugItem::OnEditEnd>(this));
    m_type = type;
}

void UI_DebugItem::ShowValue(double cur) {
    // A row of 50 to 70 given 30 spans 30 to 70. The ends are worked out afresh from min_ and
    // max_, so an earlier widening goes once the value is back inside, and they are set before the
    // value so that it already fits.
    m_SliderBar->SetMin(static_cast<float>(std::min(min_, cur)));
    m_SliderBar->SetMax(static_cast<float>(std::max(max_, cur)));
    m_SliderBar->SetValue(static_cast<float>(cur));
    m_LabelEditNum->SetText(Decimal(static_cast<float>(cur)));
}

void UI_DebugItem::OnChanged() {
    m_LabelEditNum->SetText(Decimal(m_SliderBar->value()));
    SetValue();
}

std::optional<float> UI_DebugItem::TypedNumber() const {
    const std::string text = m_LabelEditNum->text();
    float v = 0;
    const auto r = std::from_chars(text.data(), text.data() + text.size(), v);
    // The whole text has to be used up: "12a" stops at the a and is refused. from_chars also
    // accepts "inf" and "nan", hence the finite test.
    if (r.ec != std::errc() || r.ptr != text.data() + text.size() || !std::isfinite(v))
        return std::nullopt;
    // The limits are the slider's present ones, which ShowValue may have widened past min_ and
    // max_.
    if (v < m_SliderBar->min() || v > m_SliderBar->max()) return std::nullopt;
    return v;
}

// Only a number within the row's range moves the slider; anything else (text on its way
// to a number among them) leaves it, and the slider's value is applied again.
void UI_DebugItem::OnEditChanged() {
    if (const std::optional<float> v = TypedNumber()) m_SliderBar->SetValue(*v);
    SetValue();
}

void UI_DebugItem::OnEditEnd() {
    if (!TypedNumber()) m_LabelEditNum->SetText(Decimal(m_SliderBar->value()));
}

void UI_DebugItem::SetValue() {
    GameLogicMain* logic = UIHelper::Logic();
    if (!logic || !logic->sandGroupCtrl) return;
    SandGroupCtrl& group = *logic->sandGroupCtrl;
    const float v = m_SliderBar->value();
    switch (m_type) {
        case Config::DebugType::TypeNormalSpeed:
            group.normalSpeed = v;
            group.SetNormalSpeed();
            break;
        case Config::DebugType::TypeHighSpeed:
            group.highSpeed = v;
            break;
        case Config::DebugType::HapitcGap:
            logic->hapticGap = v;
            break;
        case Config::DebugType::ColorNum:
            // The fraction is dropped: a slider at 3.7 gives 3.
            group.ColorNum = static_cast<int32_t>(v);
            break;
    }
    // Comes after the store, so a listener that asks ValueInForce gets the new value.
    if (onApplied) onApplied(*this);
}

}  // namespace MainUI
