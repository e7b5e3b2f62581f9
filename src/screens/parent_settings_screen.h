#pragma once

#include <string>

#include "app/scene_screen.h"
#include "platform/fields.h"
#include "platform/object.h"

namespace tl {

class Label;
class Node;
class Toggle;

// The parents' area, behind the gate: the mini-games switch, contact, rating, the credits, a
// report of the children's progress, an optional social-network page and the app's version.
// What the parent used here is reported once, when leaving.
class ParentSettingsScreen : public SceneScreen {
  TL_BEHAVIOUR(ParentSettingsScreen)

 public:
  Ref<SceneScreen> m_creditsScreen;
  Ref<SceneScreen> m_soundSettingsScreen;
  // The parents' report of the children's progress; its row is hidden while there is none.
  Ref<SceneScreen> m_reportScreen;
  Ref<Node> m_reportButton;
  Ref<Label> m_appVersionText;
  Ref<Node> m_messagePanel;
  Ref<Label> m_messageText;
  Ref<Toggle> m_minigamesToggle;
  // Holds the mini-games switch; hidden when the app has no mini-games at all.
  Ref<Node> m_minigamesRow;
  Ref<Node> m_facebookButton;
  // Empty: no social-network page, and its button is hidden.
  std::string m_facebookURL;

  template <class V>
  void VisitFields(V& v) {
    SceneScreen::VisitFields(v);
    v.config("m_creditsScreen", m_creditsScreen);
    v.config("m_soundSettingsScreen", m_soundSettingsScreen);
    v.config("m_reportScreen", m_reportScreen);
    v.config("m_reportButton", m_reportButton);
    v.config("m_appVersionText", m_appVersionText);
    v.config("m_messagePanel", m_messagePanel);
    v.config("m_messageText", m_messageText);
    v.config("m_minigamesToggle", m_minigamesToggle);
    v.config("m_minigamesRow", m_minigamesRow);
    v.config("m_facebookButton", m_facebookButton);
    v.config("m_facebookURL", m_facebookURL);
  }

  template <class V>
  void VisitHandlers(V& v) {
    SceneScreen::VisitHandlers(v);
    v.handler("On_credits_Selected", &ParentSettingsScreen::On_credits_Selected);
    v.handler("On_report_Selected", &ParentSettingsScreen::On_report_Selected);
    v.handler("On_sound_Selected", &ParentSettingsScreen::On_sound_Selected);
    v.handler("On_contact_Selected", &ParentSettingsScreen::On_contact_Selected);
    v.handler("On_rate_app_Selected", &ParentSettingsScreen::On_rate_app_Selected);
    v.handler("On_like_on_FB_Selected", &ParentSettingsScreen::On_like_on_FB_Selected);
    v.handler("On_minigames_Selected", &ParentSettingsScreen::On_minigames_Selected);
    v.handler("OnCloseMessage", &ParentSettingsScreen::OnCloseMessage);
  }

  void SetActive(bool value) override;
  void On_credits_Selected();
  void On_report_Selected();
  void On_sound_Selected();
  // Opens a mail to support; says so when there is no address.
  void On_contact_Selected();
  // Opens the app's page in its store and reports it; says so when there is none.
  void On_rate_app_Selected();
  void On_like_on_FB_Selected();
  void On_minigames_Selected();
  // Shows the text on the message panel; nothing without a panel.
  void Message(const std::string& text);
  void OnCloseMessage();

 protected:
  void OnGoBack() override;

 private:
  void Open(SceneScreen* screen);
  void OpenURL(const std::string& url, const char* missingTextId);
  void SendCustomEvent() const;

  // What the parent used since entering; cleared when leaving.
  bool m_review = false, m_contact = false, m_facebook = false, m_minigames = false;
};

}  // namespace tl
