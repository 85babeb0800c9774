// The callbacks the screens hand each other: the buttons of the message dialogs, the
// confirmation of the reward screen and of the item picking. None takes an argument.
#pragma once

#include <functional>

namespace MainUI {

using ConformCallback = std::function<void()>;
using ConformOkCallback = std::function<void()>;
using GetGoodsCallback = std::function<void()>;
using PickSkillCallback = std::function<void()>;

}  // namespace MainUI
