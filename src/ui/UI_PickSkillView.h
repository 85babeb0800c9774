// Choosing up to four item skills before a game. For now it opens and closes; the picking
// comes with its issue.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "online/GoodsInfo.h"
#include "ui/UIBase.h"
#include "ui/UIBind.h"
#include "ui/UICallbacks.h"

namespace MainUI {

class UI_PickSkillView : public UIBase {
public:
    static constexpr const char* URL = "ui://mm1q0b9knp1h3b";
    static std::shared_ptr<UI_PickSkillView> CreateInstance() {
        return UIBind::Create<UI_PickSkillView>("PickSkillView");
    }

    uikit::Controller* m_empty = nullptr;
    uikit::Button* m_ButtonOk = nullptr;
    uikit::TextField* m_LabelText = nullptr;
    uikit::List* m_ListPick = nullptr;
    uikit::List* m_ListPack = nullptr;
    uikit::Button* m_ButtonCancel = nullptr;
    uikit::Button* m_ButtonPlayAD = nullptr;

    std::vector<GoodsInfo> pick;
    std::map<int32_t, GoodsInfo> packageMap;
    std::vector<int32_t> keysList;
    PickSkillCallback callBack;
    bool isDaily = false;
    bool isZen = false;

    void ConstructComponent() override;
    void SetButton() override;
    void OnInit(WindowNormal& hostWindow) override;
    void ButtonCancel_CallBack();
};

}  // namespace MainUI
