#include "ui/UIHelper.h"

#include <string>

#include "config/Item.h"
#include "platform/engine/Log.h"
#include "platform/uikit/Context.h"
#include "platform/uikit/Root.h"
#include "services/AudioComponent.h"
#include "services/GameRoot.h"
#include "ui/UI_ComGoodsTips.h"

namespace MainUI {

UI_ComGoodsTips* UIHelper::goodsTips() {
    if (!goodsTips_) goodsTips_ = UI_ComGoodsTips::CreateInstance();
    return goodsTips_.get();
}

void UIHelper::ShowGoodsTips(int32_t goodsId, uikit::Object* host) {
    const Item* item = FindItem(goodsId);
    UI_ComGoodsTips* tips = goodsTips();
    uikit::Context* context = uikit::Context::Current();
    if (!item || !tips || !context) {
        engine::Log::Warning("UI: no description of item " + std::to_string(goodsId));
        return;
    }
    tips->SetInfo(item->Desc);
    context->root().ShowPopup(goodsTips_, host, uikit::PopupDirection::Up);
}

const Item* UIHelper::FindItem(int32_t goodsId) {
    return GameRoot::inst ? GameRoot::inst->gameDataTable.TbItem.Get(goodsId) : nullptr;
}

AudioComponent* UIHelper::Audio() {
    return GameRoot::inst ? GameRoot::inst->audioIns : nullptr;
}

void UIHelper::PlayAudio(const char* eventPath) {
    if (AudioComponent* audio = Audio()) audio->PlayAudio(eventPath);
}

void UIHelper::Reset() {
    goodsTips_.reset();
}

}  // namespace MainUI
