// A bar between min and max: the child "bar" (laid out at full width) is cut to the value,
// the child "title" (if any) shows it as its title type says.
#pragma once

#include "platform/uikit/Component.h"
#include "platform/uikit/PackageItems.h"

namespace uikit {

class ProgressBar : public Component {
public:
    float min() const { return min_; }
    float max() const { return max_; }
    float value() const { return value_; }
    void SetMin(float min);
    void SetMax(float max);
    // Clamped to min..max.
    void SetValue(float value);
    TitleType titleType = TitleType::Percent;

    void SetupFromChildren() override;

protected:
    // Shows the value (bar, title); runs after every change.
    virtual void Update();
    float Ratio() const;
    Object* bar_ = nullptr;
    float barWidth_ = 0;  // the bar at full value
    float min_ = 0, max_ = 100, value_ = 0;

private:
    Object* title_ = nullptr;
};

}  // namespace uikit
