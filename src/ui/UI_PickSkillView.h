// Choosing up to four item skills before a game. The screen works on a copy of the player's
// skill items; confirming pays the chosen items (and a daily game's try) in one backend write,
// fills the game's skill bag and hands over to the opener, which starts the game. A rewarded
// video offers more items.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "online/GoodsInfo.h"
#include "ui/UIBase.h"
#include "ui/UIBind.h"
#include "ui/UICallbacks.h"

namespace MainUI {

class UI_PickSkillView : public UIBase {
public:
    static constexpr const char* URL = "ui://mm1q0b9knp1h3b";
    static constexpr size_t kMaxPick = 4;
    static std::shared_ptr<UI_PickSkillView> CreateInstance() {
        return UIBind::Create<UI_PickSkillView>("PickSkillView");
    }

    uikit::Controller* m_empty = nullptr;  // 1 the player owns skill items, 0 none
    uikit::Button* m_ButtonOk = nullptr;
    uikit::TextField* m_LabelText = nullptr;
    uikit::List* m_ListPick = nullptr;
    uikit::List* m_ListPack = nullptr;
    uikit::Button* m_ButtonCancel = nullptr;
    uikit::Button* m_ButtonPlayAD = nullptr;

    // The chosen items in the order chosen, one unit each.
    std::vector<GoodsInfo> pick;
    // The owned skill items with what is left of them after the choice, and their ids in
    // the order of the owned list (ascending ids: an item given back after its last unit
    // was chosen returns to its place).
    std::map<int32_t, GoodsInfo> packageMap;
    std::vector<int32_t> keysList;
    PickSkillCallback callBack;
    bool isDaily = false;
    bool isZen = false;

    UI_PickSkillView();
    void ConstructComponent() override;
    void SetButton() override;
    void OnInit(WindowNormal& hostWindow) override;
    void OnOpen() override;

    void SetInfo(PickSkillCallback callback, bool daily, bool zen);
    void SetPackList();
    // Chooses one unit of an owned item (nothing when four are chosen).
    void SelProp(int32_t goodsId);
    // Gives back the chosen entry `goodsInfo` (an entry of `pick`); the later ones move up.
    void ReturnProp(const GoodsInfo& goodsInfo);

    void ButtonOk_CallBack();
    void ButtonCancel_CallBack();
    void ButtonPlayAD_CallBack();

private:
    // A fresh copy of the player's skill items and an empty choice.
    void LoadPackage();
    void RebuildKeys();
    void RefreshPack();
    void RefreshPick();
    void Started();
};

}  // namespace MainUI
