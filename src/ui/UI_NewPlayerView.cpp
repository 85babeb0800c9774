#include "ui/UI_NewPlayerView.h"

#include "game/GameLogicMain.h"
#include "online/AccountSDK.h"
#include "platform/engine/Utf8.h"
#include "services/AudioComponent.h"
#include "ui/UIHelper.h"
#include "ui/UIManager.h"
#include "ui/UI_ConformView.h"
#include "ui/UI_GameView.h"
#include "ui/UI_GuideView.h"
#include "ui/WindowNormal.h"

namespace MainUI {

using uikit::EventCallback;
using Code = Config::ErrorCode;
using Step = Config::EventStep;

namespace {

// `text` without its spaces, the ideographic space of Chinese input among them.
std::string WithoutSpaces(const std::string& text) {
    static const std::string kIdeographicSpace = "\xE3\x80\x80";
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == ' ') continue;
        if (text.compare(i, kIdeographicSpace.size(), kIdeographicSpace) == 0) {
            i += kIdeographicSpace.size() - 1;
            continue;
        }
        out += text[i];
    }
    return out;
}

static_assert(AccountSDK::kMaxTypedName == 21, "the too-long message names the longest name");

// Invisible marks (zero-width spaces, direction overrides...) would let a name pass for
// another's; the backend refuses them too.
bool HasFormatCharacter(const std::string& text) {
    for (size_t i = 0; i < text.size();)
        if (engine::IsFormatCharacter(engine::NextUtf8(text, i))) return true;
    return false;
}

}  // namespace

void UI_NewPlayerView::ConstructComponent() {
    UIBase::ConstructComponent();
    m_ButtonStart = UIBind::Button(*this, "ButtonStart");
    m_LabelName = UIBind::Input(*this, "LabelName");
    m_t2 = UIBind::Transition(*this, "t2");
    if (UIBind::AllFound(*this)) SetButton();
}

void UI_NewPlayerView::SetButton() {
    m_ButtonStart->onClick.Add(EventCallback::Of<&UI_NewPlayerView::ButtonStart_CallBack>(this));
}

void UI_NewPlayerView::OnInit(WindowNormal& hostWindow) {
    UIBase::OnInit(hostWindow);
    hostWindow.MakeFullScreen();
}

void UI_NewPlayerView::OnOpen() {
    if (AudioComponent* audio = UIHelper::Audio()) audio->PlayBGM("event:/mainMenuBGM");
    AccountSDK* account = UIHelper::Account();
    // Adding the handler again at a later opening changes nothing.
    m_LabelName->onChanged.Add(EventCallback::Of<&UI_NewPlayerView::onChanged>(this));
    m_LabelName->SetText(account ? account->channelName.value_or("") : std::string());
    if (account) account->GameStepEvent(Step::NameStart, Step::InitEnd);
}

void UI_NewPlayerView::onChanged() {
    const std::string text = m_LabelName->text();
    const std::string kept = WithoutSpaces(text);
    if (kept != text) m_LabelName->SetText(kept);
}

void UI_NewPlayerView::ShowMessage(const std::string& text) {
    if (auto* message = UIManager::PushUI<UI_ConformView>(true)) message->SetInfo(text, {}, false);
}

void UI_NewPlayerView::ButtonStart_CallBack() {
    AccountSDK* account = UIHelper::Account();
    if (!account) return;
    const std::string name = m_LabelName->text();
    const size_t length = UIHelper::Utf8Length(name);
    if (length < 3) return ShowMessage(kNameTooShort);
    if (length > static_cast<size_t>(AccountSDK::kMaxTypedName)) return ShowMessage(kNameTooLong);
    if (HasFormatCharacter(name)) return ShowMessage(kNameInvisible);
    UIManager::SetLoading(true);
    UIHelper::PlayAudio("event:/gameStart");
    // NewPlayer adds the name's number. A name the backend refuses keeps this screen for
    // another try, with the backend's reason.
    account->NewPlayer(name, [this, account](Code code, const std::optional<std::string>& error) {
        if (code != Code::Success) {
            UIManager::SetLoading(false);
            return ShowMessage(error.value_or(""));
        }
        // A failed refresh shows the backend's error; the tutorial starts all the same.
        account->GetGameData([this](Code) { StartGuide(); });
    });
}

void UI_NewPlayerView::StartGuide() {
    GameLogicMain* logic = UIHelper::Logic();
    AccountSDK* account = UIHelper::Account();
    UIManager::SetLoading(false);
    // The refresh's error message, not read yet, must not close with this screen.
    UI_ConformView* message = UIManager::Get<UI_ConformView>();
    const bool unread = message && message->IsShowing();
    const std::string text = unread ? message->m_LabelText->text() : std::string();
    const ConformOkCallback ok = unread ? message->cb : ConformOkCallback();
    const bool stay = unread && message->notClose;
    UIManager::CloseAllWindows();
    if (!logic) return;
    if (account) {
        account->CountPlayTimesStart();
        account->GameStepEvent(Step::GuideStart, Step::InitEnd);
    }
    for (const int32_t item : kGuideItems) logic->AddSkill(item);
    logic->GameStart(Config::GameType::Normal, true);
    // The game screen opens after the start, so it missed the start's events: its skill
    // slots, queue and hold slot are filled here, so that the tutorial's items show from the
    // beginning.
    if (auto* game = UIManager::PushUI<UI_GameView>(false)) game->ShowNewGame();
    if (auto* guide = UIManager::PushUI<UI_GuideView>(true))
        guide->callBack = [] {
            if (AccountSDK* a = UIHelper::Account()) a->GameStepEvent(Step::GuideStep_End, Step::InitEnd);
        };
    // The message comes back over the tutorial's first page, and the tutorial waits for it.
    if (unread && UIManager::PushUI<UI_ConformView>(true)) {
        logic->gameUIPause = true;
        message->SetInfo(
            text,
            [ok] {
                if (ok) ok();
                if (GameLogicMain* l = UIHelper::Logic()) l->gameUIPause = false;
            },
            stay);
    }
}

}  // namespace MainUI
