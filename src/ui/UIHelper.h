// Small services the screens share: the item-description popup, the item table and the
// audio facade of the running game.
#pragma once

#include <cstdint>
#include <memory>

class AudioComponent;
class Item;
namespace uikit {
class Object;
}

namespace MainUI {

class UI_ComGoodsTips;

class UIHelper {
public:
    // Shows the description of item `goodsId` in a popup above `host`; a touch anywhere
    // outside closes it. An id the item table does not know shows nothing (a log line).
    static void ShowGoodsTips(int32_t goodsId, uikit::Object* host);
    // The one tips component, made from the package on first use; null before the package.
    static UI_ComGoodsTips* goodsTips();

    // The item table's row of `goodsId`; null when there is none (or no table).
    static const Item* FindItem(int32_t goodsId);
    // The game's audio facade; null in a scene without one.
    static AudioComponent* Audio();
    // Plays a sound effect through the audio facade, if there is one.
    static void PlayAudio(const char* eventPath);

    // Forgets the tips component (its package is going away).
    static void Reset();

private:
    static inline std::shared_ptr<UI_ComGoodsTips> goodsTips_;
};

}  // namespace MainUI
