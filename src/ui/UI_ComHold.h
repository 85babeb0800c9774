// The hold slot of the game screen: the held group's picture, drawn greyed and not clickable
// while holding is refused (a hold was used since the last landing). The game screen attaches
// the hold action.
#pragma once

#include <memory>
#include <optional>

#include "services/BockGroupType.h"
#include "ui/UIBind.h"
#include "ui/UIComBase.h"

namespace MainUI {

class UI_ComHold : public uikit::Button, public UIComBase {
public:
    static constexpr const char* URL = "ui://mm1q0b9khccg27";
    static std::shared_ptr<UI_ComHold> CreateInstance() {
        return UIBind::Create<UI_ComHold>("ComHold");
    }

    uikit::Loader* m_LoaderBlock = nullptr;

    void ConstructComponent() override;
    void SetButton() override;
    void SetInfo(const std::optional<BockGroupType>& type);
    void ButtonRoot_CallBack();
};

}  // namespace MainUI
