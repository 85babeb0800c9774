// One entry of the game screen's next queue: the group's shape, turned and tinted as it will
// fall; the first entry is drawn as the one that comes next.
#pragma once

#include <memory>

#include "services/BockGroupType.h"
#include "ui/UIBind.h"
#include "ui/UIComBase.h"

namespace MainUI {

class UI_NextBlockItem : public uikit::Component, public UIComBase {
public:
    static constexpr const char* URL = "ui://mm1q0b9kne6u38";
    static std::shared_ptr<UI_NextBlockItem> CreateInstance() {
        return UIBind::Create<UI_NextBlockItem>("NextBlockItem");
    }

    uikit::Controller* m_Next = nullptr;
    uikit::Loader* m_LoaderBlock = nullptr;

    void ConstructComponent() override;
    void SetButton() override {}
    void SetInfo(const BockGroupType& type, int index);
};

}  // namespace MainUI
