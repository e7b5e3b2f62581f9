/*
 * Sets up the parents' area from the controller's settings on entry and answers its buttons.
 * Sub-screens open through one helper that makes this screen their way back; links open through
 * another that falls back to a message. Four of the handlers also raise a flag, and going back
 * sends those flags as one event and clears them.
 */
#include "screens/parent_settings_screen.h"

#include "app/scene_controller.h"
#include "platform/analytics.h"
#include "platform/device.h"
#include "platform/node.h"
#include "platform/platform.h"
#include "platform/ui/label.h"
#include "platform/ui/toggle.h"
#include "ui/toggle_helper.h"

namespace tl {

TL_REGISTER_BEHAVIOUR(ParentSettingsScreen);

namespace {
void Show(Node* node, bool show) {
  if (node) node->SetActive(show);
}
Device* TheDevice() {
  return Platform::Installed() ? Platform::Get().device.get() : nullptr;
}
}  // namespace

void ParentSettingsScreen::SetActive(bool value) {
  SceneScreen::SetActive(value);
  if (!value) return;
  SceneController* c = sceneController();
  if (!c) return;
  // A message left open on an earlier visit is hidden before the screen is shown anew.
  OnCloseMessage();
  ToggleHelper::SetIsOn(m_minigamesToggle.get(), c->useMiniGames());
  Show(m_minigamesRow.get(), c->m_EnableMiniGames);
  Show(m_facebookButton.get(), !m_facebookURL.empty());
  Show(m_reportButton.get(), bool(m_reportScreen));
  if (Label* version = m_appVersionText.get()) {
    const Device* d = TheDevice();
    version->setText(c->GetText("TEXT_ID_TITLE") + " " + (d ? d->appVersion() : std::string()));
  }
  c->TryToGetFeedback("P7", nullptr, false, false);
}

void ParentSettingsScreen::Open(SceneScreen* screen) {
  if (!screen) return;
  screen->m_prevScreen = this;
  if (SceneController* c = sceneController()) c->GoToScreen(screen);
}

void ParentSettingsScreen::On_credits_Selected() {
  Open(m_creditsScreen.get());
}

void ParentSettingsScreen::On_report_Selected() {
  Open(m_reportScreen.get());
}

void ParentSettingsScreen::On_sound_Selected() {
  Open(m_soundSettingsScreen.get());
}

void ParentSettingsScreen::OpenURL(const std::string& url, const char* missingTextId) {
  Device* d = TheDevice();
  if (d && !url.empty()) {
    d->OpenURL(url);
    return;
  }
  // Reached when there is no device or the address is empty; the text key says which message fits
  // the button.
  if (const SceneController* c = sceneController()) Message(c->GetText(missingTextId));
}

void ParentSettingsScreen::On_contact_Selected() {
  m_contact = true;
  if (const SceneController* c = sceneController())
    OpenURL(c->GetContactUsURL(), "TEXT_ID_PAR_MSG_NO_MAIL");
}

void ParentSettingsScreen::On_rate_app_Selected() {
  // Raised before the controller is looked up, so the flag records the tap, whether or not a page
  // opens.
  m_review = true;
  const SceneController* c = sceneController();
  if (!c) return;
  OpenURL(c->GetRateAppURL(), "TEXT_ID_PAR_MSG_NO_LINK");
  // Sent at once and apart from the summary on leaving; it also goes out when the tap only brought
  // up the message.
  if (Analytics* a = Platform::Get().analytics.get())
    a->CustomEvent("rateApp", {{"source", std::string("rateButton")}});
}

void ParentSettingsScreen::On_like_on_FB_Selected() {
  m_facebook = true;
  OpenURL(m_facebookURL, "TEXT_ID_PAR_MSG_NO_LINK");
}

void ParentSettingsScreen::On_minigames_Selected() {
  m_minigames = true;
  SceneController* c = sceneController();
  if (c && m_minigamesToggle) c->setUseMiniGames(m_minigamesToggle->isOn());
}

void ParentSettingsScreen::Message(const std::string& text) {
  if (!m_messagePanel) return;
  if (Label* label = m_messageText.get()) label->setText(text);
  m_messagePanel->SetActive(true);
}

void ParentSettingsScreen::OnCloseMessage() {
  Show(m_messagePanel.get(), false);
}

void ParentSettingsScreen::OnGoBack() {
  // The event must go first, since it reads the flags that the next line clears. SetActive does
  // not reset them.
  SendCustomEvent();
  m_review = m_contact = m_facebook = m_minigames = false;
}

void ParentSettingsScreen::SendCustomEvent() const {
  Analytics* a = Platform::Get().analytics.get();
  if (!a) return;
  // True when none of the four flags is set. A visit that only opened the credits, report or sound
  // screens therefore counts as nothing, while a tap on contact alone gives contact true and
  // nothing false.
  const bool nothing = !(m_review || m_contact || m_facebook || m_minigames);
  a->CustomEvent("parentSettings", {{"review", m_review},
                                    {"contact", m_contact},
                                    {"facebook", m_facebook},
                                    {"miniGames", m_minigames},
                                    {"nothing", nothing}});
}

}  // namespace tl
