/*
 * Shows the stored settings and writes each change straight back, with no separate save step.
 * Slider and switch handlers change the field in ConfigCtrl, which the rest of the game reads, and
 * the stored preference beside it; SetState then goes the other way, from the fields to the
 * controls. OnOpen adds what can differ between openings: the player's name, the two build numbers
 * and whether the update button is offered.
 */
#include "ui/UI_SettingView.h"

#include <charconv>

#include "build_settings.h"
#include "game/Config.h"
#include "game/GameLogicMain.h"
#include "online/AccountSDK.h"
#include "platform/engine/Application.h"
#include "platform/engine/PlayerPrefs.h"
#include "services/AudioComponent.h"
#include "services/ConfigCtrl.h"
#include "services/GameRoot.h"
#include "services/HapitcManager.h"
#include "ui/UIHelper.h"
#include "ui/UIManager.h"
#include "ui/UI_ConformView.h"
#include "ui/WindowNormal.h"

namespace MainUI {

using uikit::EventCallback;

namespace {

// The installed build as a number; a version that is not one counts as 0.
int32_t BuildNumber(const std::string& version) {
    int32_t v = 0;
    const auto r = std::from_chars(version.data(), version.data() + version.size(), v);
    // The whole text must be digits: "120" gives 120, while "1.2" stops at the dot and gives 0, as
    // do an empty text and a number too large for 32 bits.
    return r.ec == std::errc() && r.ptr == version.data() + version.size() ? v : 0;
}

// Opens `url` in the browser; when there is none to open it with, the player is told so and
// given the address to open by hand.
void OpenInBrowser(const std::string& url) {
    // The callback holds its own copy of the address, so it does not depend on the caller's string
    // still existing when it runs.
    engine::Application::OpenURL(url, [url] {
        if (auto* message = UIManager::PushUI<UI_ConformView>(true))
            message->SetInfo(UI_SettingView::kNoBrowser + url, {}, false);
    });
}

}  // namespace

// Looked up anew on each use and not kept, so every caller has to handle null.
ConfigCtrl* UI_SettingView::Settings() {
    GameLogicMain* logic = UIHelper::Logic();
    return logic ? logic->configCtrl : nullptr;
}

void UI_SettingView::ConstructComponent() {
    UIBase::ConstructComponent();
    m_ButtonBack = UIBind::Button(*this, "ButtonBack");
    m_ButtonHomePage = UIBind::Button(*this, "ButtonHomePage");
    m_ButtonVision = UIBind::Button(*this, "ButtonVision");
    m_ButtonUpdate = UIBind::Button(*this, "ButtonUpdate");
    m_ButtonVistual = UIBind::Button(*this, "ButtonVistual");
    m_ButtonPowerSave = UIBind::Button(*this, "ButtonPowerSave");
    m_SliderMusic = UIBind::Slider(*this, "SliderMusic");
    m_SliderSound = UIBind::Slider(*this, "SliderSound");
    m_LabelVersion = UIBind::Text(*this, "LabelVersion");
    m_LabelNewVersion = UIBind::Text(*this, "LabelNewVersion");
    m_LabelName = UIBind::Text(*this, "LabelName");
    m_ButtonVision_title = UIBind::Text(*this, "ButtonVision/title");
    m_ButtonVistual_title = UIBind::Text(*this, "ButtonVistual/title");
    m_ButtonPowerSave_title = UIBind::Text(*this, "ButtonPowerSave/title");
    if (UIBind::AllFound(*this)) SetButton();
}

void UI_SettingView::SetButton() {
    m_ButtonBack->onClick.Add(EventCallback::Of<&UI_SettingView::ButtonBack_CallBack>(this));
    m_ButtonHomePage->onClick.Add(
        EventCallback::Of<&UI_SettingView::ButtonHomePage_CallBack>(this));
    m_ButtonVision->onClick.Add(EventCallback::Of<&UI_SettingView::ButtonVision_CallBack>(this));
    m_ButtonUpdate->onClick.Add(EventCallback::Of<&UI_SettingView::ButtonUpdate_CallBack>(this));
    m_ButtonVistual->onClick.Add(EventCallback::Of<&UI_SettingView::ButtonVistual_CallBack>(this));
    m_ButtonPowerSave->onClick.Add(EventCallback::Of<&UI_SettingView::ButtonPowerSave_CallBack>(this));
}

// The controls take the stored values before the slider handlers are attached. The update button
// starts hidden, and OnOpen decides whether it appears.
void UI_SettingView::OnInit(WindowNormal& hostWindow) {
    UIBase::OnInit(hostWindow);
    hostWindow.MakeFullScreen();
    SetState();
    m_SliderMusic->onChanged.Add(EventCallback::Of<&UI_SettingView::OnChanged>(this));
    m_SliderSound->onChanged.Add(EventCallback::Of<&UI_SettingView::OnChangedSound>(this));
    m_ButtonUpdate->SetVisible(false);
}

// Volumes are stored from 0 to 1 and the sliders work in hundredths, so a stored 0.35 puts the
// slider at 35. Without settings the controls keep what they show.
void UI_SettingView::SetState() {
    const ConfigCtrl* config = Settings();
    if (!config) return;
    // Setting a slider from code does not count as the player moving it.
    m_SliderMusic->SetValue(config->bgmVolume * 100);
    m_SliderSound->SetValue(config->soundVolume * 100);
    // A switch's title says what pressing it does.
    m_ButtonVision_title->SetText(config->hapticsOpen ? Config::textClose : Config::textOpen);
    m_ButtonVistual_title->SetText(config->virtualKey ? Config::textClose : Config::textOpen);
    m_ButtonPowerSave_title->SetText(config->batterySaver ? Config::textClose : Config::textOpen);
}

void UI_SettingView::OnOpen() {
    SetState();
    const ConfigCtrl* config = Settings();
    const AccountSDK* account = UIHelper::Account();
    if (account) m_LabelName->SetText(account->roleName);
    // Without settings the newest build counts as 0, so an installed build of 0 or more is not
    // offered an update.
    const int32_t newest = config ? config->versionCode : 0;
    m_LabelNewVersion->SetVar("text", std::to_string(newest));
    m_LabelNewVersion->FlushVars();
    const GameRoot* root = GameRoot::inst;
    if (root) {
        m_LabelVersion->SetVar("text", root->version + " " + root->channel);
        m_LabelVersion->FlushVars();
    }
    // Only a strictly newer build shows the button: installed 12 against newest 15 shows it, 15
    // against 15 does not. An installed version that is not a number counts as 0, so any newest
    // build above 0 is offered.
    m_ButtonUpdate->SetVisible(root && BuildNumber(root->version) < newest);
}

// The reverse of SetState's scaling: slider 35 becomes 0.35. The value is stored even when there
// is no audio component to apply it to at once.
void UI_SettingView::OnChanged() {
    ConfigCtrl* config = Settings();
    if (!config) return;
    const float v = m_SliderMusic->value() / 100;
    if (AudioComponent* audio = UIHelper::Audio()) audio->SetBGMVolume(v);
    config->bgmVolume = v;
    config->prefs().SetFloat("bgmVolume", v);
}

void UI_SettingView::OnChangedSound() {
    ConfigCtrl* config = Settings();
    if (!config) return;
    const float v = m_SliderSound->value() / 100;
    config->soundVolume = v;  // sound effects use it from their next playing
    config->prefs().SetFloat("soundVolume", v);
    // The interface has a volume of its own, which must be set here as well to follow the slider.
    UIManager::SetVolume(v);
}

// Takes the switch as a member pointer so that one body serves all the switches. The field is
// turned over before SetState runs, because the titles are worked out from the fields. The
// settings are returned so that the caller can act on the new value.
const ConfigCtrl* UI_SettingView::Flip(bool ConfigCtrl::*setting, const char* pref) {
    ConfigCtrl* config = Settings();
    if (!config) return nullptr;
    bool& on = config->*setting;
    on = !on;
    config->prefs().SetInt(pref, on ? 1 : 0);
    SetState();
    return config;
}

void UI_SettingView::ButtonVision_CallBack() {
    const ConfigCtrl* config = Flip(&ConfigCtrl::hapticsOpen, "hapticsOpen");
    if (!config) return;
    // The haptics are switched before the test pulse, so that the pulse is played under the new
    // state.
    HapitcManager::SetHapticsActive(config->hapticsOpen);
    if (config->hapticsOpen) HapitcManager::PlayEmphasis(0.5f, 0.5f);  // the player feels it is on
}

void UI_SettingView::ButtonVistual_CallBack() {
    // Nothing is applied here beyond the stored flag and the title, so the result of Flip is not
    // needed.
    Flip(&ConfigCtrl::virtualKey, "virtualKey");
}

void UI_SettingView::ButtonPowerSave_CallBack() {
    Flip(&ConfigCtrl::batterySaver, "batterySaver");
}

// Both addresses go through the URL opener, which opens http and https addresses only.
void UI_SettingView::ButtonHomePage_CallBack() {
    OpenInBrowser(build_settings::kHomePage);
}

void UI_SettingView::ButtonUpdate_CallBack() {
    // The address is read at the moment of the press, so it is the one the settings hold then;
    // without settings the press does nothing.
    if (const ConfigCtrl* config = Settings()) OpenInBrowser(config->DownLoadURL);
}

void UI_SettingView::ButtonBack_CallBack() {
    HideWindow();
}

}  // namespace MainUI
