#include "online/OnlineDialogs.h"

#include <utility>

#include "online/ScreenRequests.h"

void OnlineDialogs::SetLoading(bool loading) {
    loadingShown = loading;
    if (screens) screens->SetLoading(loading);
}

// The dialogs' buttons act through PressDialogOk and PressDialogCancel, as the tools do.
void OnlineDialogs::ShowMessage(const std::string& text, std::function<void()> ok, bool notClose) {
    dialog = Dialog{text, std::move(ok), {}, false, notClose};
    if (screens) screens->ShowMessage(text, [this] { PressDialogOk(); }, notClose);
}

void OnlineDialogs::ShowQuestion(const std::string& text, std::function<void()> ok, std::function<void()> cancel) {
    dialog = Dialog{text, std::move(ok), std::move(cancel), true, false};
    if (screens) screens->ShowQuestion(text, [this] { PressDialogOk(); }, [this] { PressDialogCancel(); });
}

void OnlineDialogs::ShowGoods(const std::vector<GoodsInfo>& goods, std::function<void()> closed) {
    if (onGoodsShown) onGoodsShown(goods);
    // Without a screen to show them (a tool or test without the UI) there is nothing to wait for.
    if (screens && screens->ShowGoods(goods, closed)) return;
    if (closed) closed();
}

bool OnlineDialogs::PressDialogOk() {
    if (!dialog) return false;
    // A question hides before its action runs; a message runs its action, then hides unless
    // it stays up. Either action may open the next dialog.
    Dialog shown = *dialog;
    if (shown.question || !shown.notClose) dialog.reset();
    if (shown.ok) shown.ok();
    return true;
}

bool OnlineDialogs::PressDialogCancel() {
    if (!dialog || !dialog->question) return false;
    Dialog shown = *dialog;
    dialog.reset();
    if (shown.cancel) shown.cancel();
    return true;
}
