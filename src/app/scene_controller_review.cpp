// The controller's device services: the rotation lock, the rating and support links, and the
// review request (do you like the app; would you tell us why not; would you rate it), offered at
// most once per cooldown and never again once answered for good.
#include <cstdio>

#include "app/scene_controller.h"
#include "platform/analytics.h"
#include "platform/device.h"
#include "platform/node.h"
#include "platform/platform.h"
#include "platform/time.h"

namespace tl {

namespace {

// Null both before the platform is installed and when it has no device, so callers need only one
// test.
Device* TheDevice() {
  return Platform::Installed() ? Platform::Get().device.get() : nullptr;
}

// Ignores a null panel, so the steps below can pass panels that a scene does not have.
void Show(Node* panel, bool shown) {
  if (panel) panel->SetActive(shown);
}

// The installers Android reports for the stores the app may come from.
constexpr const char* kGooglePlay = "com.android.vending";
constexpr const char* kAmazon = "com.amazon.venezia";
constexpr const char* kSamsung = "com.sec.android.app.samsungapps";

// An empty result means no rating link, either because the installer is none of the three or
// because the id for that store is not set. Amazon uses its own id without the package prefix and
// falls back to the prefixed Google Play id.
std::string AndroidRateURL(const StoreAppId& id, const std::string& prefix,
                           const std::string& installer) {
  if (installer == kGooglePlay)
    return id.googlePlay.empty() ? "" : "market://details?id=" + prefix + id.googlePlay;
  if (installer == kAmazon) {
    if (!id.amazon.empty()) return "amzn://apps/android?asin=" + id.amazon;
    return id.googlePlay.empty() ? "" : "amzn://apps/android?p=" + prefix + id.googlePlay;
  }
  if (installer == kSamsung)
    return id.samsung.empty() ? ""
                              : "samsungapps://ProductDetail/?appId=" + prefix + id.samsung;
  return {};
}

}  // namespace

void SceneController::OnApplicationFocus(bool focus) {
  Device* d = TheDevice();
  if (!focus || !d) return;
  // Read again each time focus returns, since the user may have changed the system setting while
  // the app was in the background. The four directions are set before the switch to AutoRotation.
  const bool turns = DeviceAutoRotationIsOn();
  d->autorotateToPortrait = turns;
  d->autorotateToPortraitUpsideDown = turns;
  d->autorotateToLandscapeLeft = turns;
  d->autorotateToLandscapeRight = turns;
  d->SetOrientation(ScreenOrientation::AutoRotation);
}

bool SceneController::DeviceAutoRotationIsOn() {
  const Device* d = TheDevice();
  return d && d->AccelerometerRotationEnabled();
}

// DateTime::MaxValue() serves as "never ask again": the hours since then come out negative in
// TryToGetFeedback, below any cooldown of zero or more.
void SceneController::setLastReviewRequest(DateTime when) {
  m_lastReviewRequest = when;
  SaveSettings(-1);
}

// ReviewRequest treats an empty link as a reason to show no panel, so a platform or store without
// an id skips the questions.
std::string SceneController::GetRateAppURL() const {
  const Device* d = TheDevice();
  if (!d) return {};
  const std::string platform = d->platformName();
  if (platform == "Android") return AndroidRateURL(m_appId, m_packagePrefix, d->installerName());
  if (platform == "IPhonePlayer" && !m_appId.appStore.empty())
    return "itms-apps://itunes.apple.com/app/id" + m_appId.appStore +
           "?action=write-review&mt=8";
  return {};
}

std::string SceneController::GetContactUsURL() const {
  const std::vector<std::string>* mail = GetProperty("SUPPORT_MAIL");
  const Device* d = TheDevice();
  // Without a support address there is no link, and OnLikeApp_No then skips the feedback panel.
  // The device is needed for the details in the body.
  if (!mail || mail->empty() || (*mail)[0].empty() || !d) return {};
  const std::string title = GetText("TEXT_ID_TITLE");
  DateTime since;
  DateTime::FromCivil(2020, 1, 15, 0, 0, 0, DateTimeKind::Local, &since);
  // Whole hours since the start of 15 January 2020, local time; the division drops the rest, so
  // 06:30 on the next day gives 30.
  const long long hours = (Time::Now().ticks - since.ticks) / DateTime::kTicksPerHour;
  // Escaped because a raw "&" or line break in the title or device details would cut the mailto
  // query short.
  const std::string subject =
      EscapeURL("CONTACT/SUPPORT for " + title + " Ref: " + std::to_string(hours));
  const std::string body =
      EscapeURL("\n\n\n\n------------\nApplication: " + title + " (" + d->appVersion() +
                ")\nDevice: " + d->deviceModel() + "\nOS: " + d->operatingSystem() +
                "\n------------");
  return "mailto:" + (*mail)[0] + "?subject=" + subject + "&body=" + body;
}

void SceneController::TryToGetFeedback(const std::string& source, OnFeedbackFinished callback,
                                       bool cooldownOnly, bool noLikePanel) {
  // Stored before the checks, so that a request turned down below still reaches the caller through
  // FeedbackFinished.
  m_onFeedbackFinished = std::move(callback);
  const double hours = double(Time::Now().ticks - m_lastReviewRequest.ticks) /
                       double(DateTime::kTicksPerHour);
  const bool cooling = hours < double(m_RateCooldownHours);
  // A negative m_RateReqAtPoints turns the points route off altogether; cooldownOnly skips this
  // test but not the cooldown.
  const bool tooFewPoints =
      !cooldownOnly && (m_RateReqAtPoints < 0 || GetPointsCount() < m_RateReqAtPoints);
  if (cooling || tooFewPoints) {
    FeedbackFinished();
    return;
  }
  // The callback is passed by value, so it is safely out of the member before ReviewRequest stores
  // it there again.
  ReviewRequest(source, std::move(m_onFeedbackFinished), noLikePanel, false);
}

void SceneController::ReviewRequest(const std::string& source, OnFeedbackFinished callback,
                                    bool noLikePanel, bool noPanels) {
  m_onFeedbackFinished = std::move(callback);
  m_rateReqSource = source;
  // The rate panel and a link are required even when the like panel comes first, because a yes
  // there leads to the rate panel. Otherwise the request ends at once and the callback still runs.
  if (!noPanels && m_ratePanel && !GetRateAppURL().empty()) {
    Show(noLikePanel || !m_likePanel ? m_ratePanel.get() : m_likePanel.get(), true);
    return;
  }
  FeedbackFinished();
}

void SceneController::FeedbackFinished() {
  // Taken out first: the callback may start another request.
  OnFeedbackFinished done = std::move(m_onFeedbackFinished);
  // A moved-from function object may still hold something, so it is cleared to keep the callback
  // from running twice.
  m_onFeedbackFinished = nullptr;
  if (done) done();
}

void SceneController::RateEvent(const char* event) const {
  Analytics* a = Platform::Installed() ? Platform::Get().analytics.get() : nullptr;
  if (a && !m_rateReqSource.empty()) a->CustomEvent(event, {{"source", m_rateReqSource}});
}

// The event goes out before FeedbackFinished, whose callback may start a new request and replace
// m_rateReqSource. A null next panel ends the request.
void SceneController::ReviewStep(Node* panel, Node* next, const char* event) {
  Show(panel, false);
  if (event) RateEvent(event);
  if (next)
    Show(next, true);
  else
    FeedbackFinished();
}

// Stores no date: the answer on the rate panel decides when, or whether, to ask again.
void SceneController::OnLikeApp_Yes() {
  ReviewStep(m_likePanel.get(), m_ratePanel.get(), nullptr);
}

void SceneController::OnLikeApp_No() {
  setLastReviewRequest(DateTime::MaxValue());
  // Someone who does not like the app is asked what is wrong, never for a rating.
  Node* feedback = GetContactUsURL().empty() ? nullptr : m_feedbackPanel.get();
  ReviewStep(m_likePanel.get(), feedback, "rateApp.Dislike");
}

// The request finishes even if no mail can be opened, so the caller is not left waiting.
void SceneController::OnFeedback_Yes() {
  Show(m_feedbackPanel.get(), false);
  const std::string mail = GetContactUsURL();
  if (Device* d = TheDevice(); d && !mail.empty()) d->OpenURL(mail);
  FeedbackFinished();
}

// Needs no date, as OnLikeApp_No stored MaxValue before this panel was shown.
void SceneController::OnFeedback_No() {
  ReviewStep(m_feedbackPanel.get(), nullptr, nullptr);
}

void SceneController::OnRateApp_OK() {
  Show(m_ratePanel.get(), false);
  // Stored before the link opens, since opening it can send the app to the background. The event
  // is sent only when there was a link to open.
  setLastReviewRequest(DateTime::MaxValue());
  const std::string url = GetRateAppURL();
  if (Device* d = TheDevice(); d && !url.empty()) {
    d->OpenURL(url);
    RateEvent("rateApp");
  }
  FeedbackFinished();
}

void SceneController::OnRateApp_Later() {
  // The current time starts a new cooldown, so the question can return once m_RateCooldownHours
  // have passed.
  setLastReviewRequest(Time::Now());
  ReviewStep(m_ratePanel.get(), nullptr, "rateApp.Later");
}

void SceneController::OnRateApp_Never() {
  setLastReviewRequest(DateTime::MaxValue());
  ReviewStep(m_ratePanel.get(), nullptr, "rateApp.Never");
}

}  // namespace tl
