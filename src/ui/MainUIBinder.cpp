/*
 * Connects package components to the C++ classes that implement them through one constant table,
 * kBindings. BindAll hands each address and creator function to the toolkit's factory. Check walks
 * the same table, compares each entry with the loaded package and builds one instance, collecting
 * the faults that UIBind records meanwhile. BindAll has to come first, because Check creates its
 * instances through the context and expects them to be the registered classes.
 */
#include "ui/MainUIBinder.h"

#include <array>
#include <memory>
#include <type_traits>

#include "platform/uikit/Context.h"
#include "platform/uikit/Package.h"
#include "ui/UIBind.h"
#include "ui/UI_ComGoodsTips.h"
#include "ui/UI_ComHold.h"
#include "ui/UI_CommonLoading.h"
#include "ui/UI_ConformCancelView.h"
#include "ui/UI_ConformGetMoneyView.h"
#include "ui/UI_ConformRebornView.h"
#include "ui/UI_ConformUnlockZenView.h"
#include "ui/UI_ConformView.h"
#include "ui/UI_DailyRankItem.h"
#include "ui/UI_DebugItem.h"
#include "ui/UI_DebugView.h"
#include "ui/UI_GameOverView.h"
#include "ui/UI_GameView.h"
#include "ui/UI_GetGoodsView.h"
#include "ui/UI_GuideView.h"
#include "ui/UI_MainMenuView.h"
#include "ui/UI_NewPlayerView.h"
#include "ui/UI_NextBlockItem.h"
#include "ui/UI_PackBagView.h"
#include "ui/UI_PauseView.h"
#include "ui/UI_PickSkillView.h"
#include "ui/UI_PropItem.h"
#include "ui/UI_PropPickItem.h"
#include "ui/UI_PropPickSelItem.h"
#include "ui/UI_RankItem.h"
#include "ui/UI_RankView.h"
#include "ui/UI_RewardItem.h"
#include "ui/UI_SettingView.h"
#include "ui/UI_SkillItem.h"
#include "ui/UI_SplashView.h"
#include "ui/UI_ToastView.h"

namespace MainUI {

namespace {

// One row of the table: where the package item is found, what it must look like and how its object
// is made.
struct Binding {
    const char* url;
    const char* name;  // the package item: the class name without "UI_"
    bool button;       // the class is a button: the item needs the Button extension
    std::shared_ptr<uikit::Component> (*create)();
};

// Builds the row for class T. The button flag follows from T's base classes, so it cannot drift
// from the class declaration. The lambda captures nothing and therefore converts to the plain
// function pointer that create holds, which lets the table be constexpr.
template <class T>
constexpr Binding Bind(const char* name) {
    return {T::URL, name, std::is_base_of_v<uikit::Button, T>,
            [] { return std::static_pointer_cast<uikit::Component>(std::make_shared<T>()); }};
}

// The 31 components the game makes: the items, then the screens and dialogs.
constexpr std::array kBindings = {
    Bind<UI_ComGoodsTips>("ComGoodsTips"),
    Bind<UI_ComHold>("ComHold"),
    Bind<UI_CommonLoading>("CommonLoading"),
    Bind<UI_DailyRankItem>("DailyRankItem"),
    Bind<UI_DebugItem>("DebugItem"),
    Bind<UI_NextBlockItem>("NextBlockItem"),
    Bind<UI_PropItem>("PropItem"),
    Bind<UI_PropPickItem>("PropPickItem"),
    Bind<UI_PropPickSelItem>("PropPickSelItem"),
    Bind<UI_RankItem>("RankItem"),
    Bind<UI_RewardItem>("RewardItem"),
    Bind<UI_SkillItem>("SkillItem"),
    Bind<UI_ConformCancelView>("ConformCancelView"),
    Bind<UI_ConformGetMoneyView>("ConformGetMoneyView"),
    Bind<UI_ConformRebornView>("ConformRebornView"),
    Bind<UI_ConformUnlockZenView>("ConformUnlockZenView"),
    Bind<UI_ConformView>("ConformView"),
    Bind<UI_DebugView>("DebugView"),
    Bind<UI_GameOverView>("GameOverView"),
    Bind<UI_GameView>("GameView"),
    Bind<UI_GetGoodsView>("GetGoodsView"),
    Bind<UI_GuideView>("GuideView"),
    Bind<UI_MainMenuView>("MainMenuView"),
    Bind<UI_NewPlayerView>("NewPlayerView"),
    Bind<UI_PackBagView>("PackBagView"),
    Bind<UI_PauseView>("PauseView"),
    Bind<UI_PickSkillView>("PickSkillView"),
    Bind<UI_RankView>("RankView"),
    Bind<UI_SettingView>("SettingView"),
    Bind<UI_SplashView>("SplashView"),
    Bind<UI_ToastView>("ToastView"),
};

}  // namespace

void MainUIBinder::BindAll() {
    // Without a current context nothing is registered, and no error is reported here.
    uikit::Context* context = uikit::Context::Current();
    if (!context) return;
    for (const Binding& b : kBindings) context->factory().Register(b.url, b.create);
}

// Stops at the first failing item and writes its message to error, which must not be null; on
// success error is left untouched. The cheap comparisons with the package description come before
// the item is built.
bool MainUIBinder::Check(std::string* error) {
    uikit::Context* context = uikit::Context::Current();
    // A missing context also ends up as a null package, so past the next test context is known to
    // be valid.
    const uikit::Package* package = context ? context->GetPackage(UIBind::kPackage) : nullptr;
    if (!package) {
        *error = std::string("the package ") + UIBind::kPackage + " is not loaded";
        return false;
    }
    // Drops faults left from earlier creations, so that those taken in the loop belong to the item
    // just made.
    UIBind::TakeFaults();
    for (const Binding& b : kBindings) {
        const uikit::ComponentItem* item = context->FindComponent(b.url);
        if (!item) {
            *error = package->path + "/package.json: no component " + b.name + " at " + b.url;
            return false;
        }
        const std::string file = package->path + "/" + item->file;
        if (item->name != b.name) {
            *error = package->path + "/package.json: the component at " + b.url + " is " +
                     item->name + ", not " + b.name;
            return false;
        }
        // Checked one way only: a button class needs the extension, but an item with the extension
        // whose class is no button passes.
        if (b.button && item->extension != uikit::Extension::Button) {
            *error = file + ": " + b.name + " must have the extension \"Button\"";
            return false;
        }
        const std::shared_ptr<uikit::Object> made = context->CreateObject(b.url);
        // Taken before made is tested, because a recorded fault names the exact element while a
        // null object only tells that creation failed. Only the oldest fault is reported.
        const std::vector<std::string> faults = UIBind::TakeFaults();
        if (!faults.empty()) {
            *error = faults.front();
            return false;
        }
        if (!made) {
            *error = file + ": " + b.name + " cannot be made";
            return false;
        }
    }
    return true;
}

}  // namespace MainUI
