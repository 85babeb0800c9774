// One item-skill slot of the game screen. A press on a filled slot picks the skill up (the
// game waits), a drag shows the item's icon under the finger, and the release applies the
// skill where the finger is, or cancels it over the game screen's cancel target.
#pragma once

#include <memory>

#include "ui/UIBind.h"
#include "ui/UIComBase.h"

class Item;

namespace MainUI {

class UI_GameView;

class UI_SkillItem : public uikit::Button, public UIComBase {
public:
    static constexpr const char* URL = "ui://mm1q0b9kqijk39";
    static std::shared_ptr<UI_SkillItem> CreateInstance() {
        return UIBind::Create<UI_SkillItem>("SkillItem");
    }

    uikit::Controller* m_empty = nullptr;
    uikit::Loader* m_LoaderItem = nullptr;

    const Item* tableInfo = nullptr;  // the item's row of the item table
    int m_index = 0;                  // the slot, 0 to 3: the bag entry it shows
    UI_GameView* m_father = nullptr;

    void ConstructComponent() override;
    void SetButton() override;
    // `itemId` 0 (or an id the item table does not know): an empty slot that takes no touch.
    void SetInfo(int index, int itemId, UI_GameView* father);
    void ButtonRoot_CallBack() {}
    void ButtonDownSkill();
    void ButtonUpSkill(uikit::EventContext& context);
    void onDragStartCall(uikit::EventContext& context);
};

}  // namespace MainUI
