/*
 * Gives the screens access to the running game and small drawing and text helpers. The accessors
 * read GameRoot::inst anew at each call and keep no pointer, so a caller tests the result for null
 * every time. The state kept here is the tips component, made on first demand and dropped by
 * Reset. The UTF-8 helpers work on code points, not on visible characters made of several of them.
 */
#include "ui/UIHelper.h"

#include <string>

#include "config/Item.h"
#include "game/Config.h"
#include "game/GameLogicMain.h"
#include "platform/engine/Log.h"
#include "platform/uikit/Context.h"
#include "platform/uikit/Loader.h"
#include "platform/uikit/Root.h"
#include "services/AudioComponent.h"
#include "services/BockGroupType.h"
#include "services/GameRoot.h"
#include "ui/UI_ComGoodsTips.h"

namespace MainUI {

UI_ComGoodsTips* UIHelper::goodsTips() {
    // A failed creation leaves the pointer null, so the next call tries again.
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

GameLogicMain* UIHelper::Logic() {
    return GameRoot::inst ? GameRoot::inst->logicIns : nullptr;
}

AccountSDK* UIHelper::Account() {
    return GameRoot::inst ? GameRoot::inst->accountSdkIns : nullptr;
}

AudioComponent* UIHelper::Audio() {
    return GameRoot::inst ? GameRoot::inst->audioIns : nullptr;
}

void UIHelper::PlayAudio(const char* eventPath) {
    if (AudioComponent* audio = Audio()) audio->PlayAudio(eventPath);
}

void UIHelper::ShowGroup(uikit::Loader& loader, const BockGroupType& group) {
    const auto shape = static_cast<size_t>(group.groupType);
    const auto color = static_cast<size_t>(group.color);
    // Shape and colour are tested before they index their tables; an unknown shape clears the
    // picture and an unknown colour leaves it untinted.
    loader.SetUrl(shape < Config::GroupTypeUrl.size() ? Config::GroupTypeUrl[shape]
                                                      : std::string());
    // Whole turns drop out: a count of 5 leaves 1, which is 90 degrees.
    loader.SetRotation(static_cast<float>(group.rotateCount % 4) * 90);
    loader.tint =
        color < Config::ColorNext.size() ? Config::ColorNext[color] : engine::Color::White();
}

size_t UIHelper::Utf8Length(const std::string& text) {
    size_t count = 0;
    // Continuation bytes have the form 10xxxxxx and are skipped, so a two-byte letter such as C3
    // A9 adds one.
    for (const char c : text) count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return count;
}

std::string UIHelper::Utf8Left(const std::string& text, size_t count) {
    return text.substr(0, Utf8Offset(text, count));
}

size_t UIHelper::Utf8Offset(const std::string& text, size_t count) {
    size_t letters = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue;
        // Returns the first byte of the letter after the wanted ones. For "aéb" and count 2, the
        // letters start at bytes 0, 1 and 3, so the result is 3 and Utf8Left keeps "aé" whole.
        if (letters++ == count) return i;
    }
    // With `count` letters or fewer, the whole text is kept.
    return text.size();
}

void UIHelper::Reset() {
    goodsTips_.reset();
}

}  // namespace MainUI
