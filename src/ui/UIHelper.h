// Small services the screens share: the item-description popup, the item table and the
// audio facade of the running game.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

class AccountSDK;
class AudioComponent;
class GameLogicMain;
class Item;
struct BockGroupType;
namespace uikit {
class Loader;
class Object;
}  // namespace uikit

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
    // The game loop (and through it the falling group, input, skills and settings), the
    // audio and the online facades of the running game; null in a scene without them.
    static GameLogicMain* Logic();
    static AudioComponent* Audio();
    static AccountSDK* Account();
    // Plays a sound effect through the audio facade, if there is one.
    static void PlayAudio(const char* eventPath);

    // A group's picture: its shape image, turned by its quarter turns and tinted with the
    // display colour of its sand colour.
    static void ShowGroup(uikit::Loader& loader, const BockGroupType& group);

    // Letters (code points) of a UTF-8 text, its first `count` letters, and where in its
    // bytes they end.
    static size_t Utf8Length(const std::string& text);
    static std::string Utf8Left(const std::string& text, size_t count);
    static size_t Utf8Offset(const std::string& text, size_t count);

    // Forgets the tips component (its package is going away).
    static void Reset();

private:
    static inline std::shared_ptr<UI_ComGoodsTips> goodsTips_;
};

}  // namespace MainUI
