// The review request, its cooldown and answers, the rating and support links, the rotation lock.
#include <gtest/gtest.h>

#include <memory>

#include "app/scene_controller.h"
#include "platform/analytics.h"
#include "platform/device.h"
#include "platform/headless/headless_platform.h"
#include "platform/node.h"
#include "platform/time.h"
#include "support/paths.h"
#include "util/debug_helper.h"

namespace tl {
namespace {

// A phone of a given system, installed from a given store, with the rotation lock as set.
class StoreDevice : public HeadlessDevice {
 public:
  // The overrides read plain fields, so a test can change the system, store or rotation lock
  // between two calls without installing another device.
  std::string platformName() const override { return platform; }
  std::string installerName() const override { return installer; }
  bool AccelerometerRotationEnabled() const override { return rotates; }
  ScreenOrientation requested() const { return m_requestedOrientation; }
  std::string platform = "Android", installer = "com.android.vending";
  bool rotates = true;
};

// Times are given as a day and an hour of one month, so a gap can be read off the arguments: At(1,
// 12) to At(3, 11) is 47 hours.
DateTime At(int day, int hour) {
  DateTime t;
  DateTime::FromCivil(2026, 3, day, hour, 0, 0, DateTimeKind::Local, &t);
  return t;
}

class ReviewRequestTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Time::Reset();
    Time::PinNow(At(1, 12));
    // device() casts platform.device to StoreDevice without a check, so this must stay the
    // installed type.
    platform.device = std::make_unique<StoreDevice>();
    platform.Install();
    // The node stays inactive until the ids and panels are set, so that the controller finds them
    // when SetActive(true) starts it.
    Node* n = scene.CreateRoot("SceneController", false);
    c = n->AddBehaviour<SceneController>();
    c->m_appId.googlePlay = "tracing";
    c->m_appId.appStore = "123456";
    c->m_packagePrefix = "org.example.";
    // The fixture keeps its own pointers to the panels. Shown() reads those, so it still works
    // after a test clears one of the controller's fields.
    c->m_likePanel = like = scene.CreateRoot("Like", false);
    c->m_feedbackPanel = feedback = scene.CreateRoot("Feedback", false);
    c->m_ratePanel = rate = scene.CreateRoot("Rate", false);
    n->SetActive(true);
  }
  void TearDown() override {
    Time::UnpinNow();
    DebugHelper::StopCrashReports();
  }
  StoreDevice& device() { return static_cast<StoreDevice&>(*platform.device); }
  // Asks as the parents' area does; true when the callback ran at once.
  bool Ask(bool cooldownOnly) {
    // The count starts again with each request. When a panel opens instead, the callback is kept
    // and runs once the user has answered, so tests can look at finished later.
    finished = 0;
    c->TryToGetFeedback("P7", [this] { ++finished; }, cooldownOnly, false);
    return finished == 1;
  }
  // Joins the names of the open panels, so a result of "Like" also proves that the other two are
  // closed.
  std::string Shown() const {
    std::string s;
    for (Node* p : {like, feedback, rate})
      if (p->activeSelf()) s += p->name();
    return s;
  }

  HeadlessPlatform platform{test::TestDataDir() + "/controller"};
  Scene scene;
  SceneController* c = nullptr;
  Node *like = nullptr, *feedback = nullptr, *rate = nullptr;
  int finished = 0;
};

TEST_F(ReviewRequestTest, RequestsWaitForThePointsAndTheCooldownOfFortyEightHours) {
  EXPECT_TRUE(Ask(false)) << "m_RateReqAtPoints -1: no automatic request";
  EXPECT_EQ(Shown(), "");
  EXPECT_FALSE(Ask(true)) << "cooldown only: the first request starts";
  EXPECT_EQ(Shown(), "Like");
  c->OnLikeApp_Yes();
  EXPECT_EQ(Shown(), "Rate");
  // "Later" ends this request but not future ones: the cooldown that began at noon on day 1
  // decides when the next may start.
  c->OnRateApp_Later();
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(Shown(), "");
  EXPECT_EQ(platform.recordedAnalytics().CountOf("rateApp.Later"), 1);

  Time::PinNow(At(3, 11));  // 47 hours on
  // A request turned down by the cooldown does not restart it; otherwise the one an hour later
  // would be turned down too.
  EXPECT_TRUE(Ask(true));
  Time::PinNow(At(3, 12));  // 48 hours on
  // The limit is inclusive: exactly 48 hours is enough.
  EXPECT_FALSE(Ask(true));
  EXPECT_EQ(Shown(), "Like");

  // With a points threshold, automatic requests start once the points reach it.
  c->OnLikeApp_Yes();
  c->OnRateApp_Later();
  // Three days after the last request the cooldown is over, so only the points decide what
  // follows.
  Time::PinNow(At(6, 12));
  c->m_RateReqAtPoints = 100;
  // 99 of 100 points is refused and 100 is accepted. The refusal must not use up the cooldown,
  // since the clock does not move between the two requests.
  c->m_pointsCount = 99;
  EXPECT_TRUE(Ask(false));
  c->m_pointsCount = 100;
  EXPECT_FALSE(Ask(false));
}

TEST_F(ReviewRequestTest, NotLikingTheAppLeadsToFeedbackNeverToRatingAndEndsTheRequests) {
  ASSERT_FALSE(Ask(true));
  c->OnLikeApp_No();
  EXPECT_EQ(Shown(), "Feedback");
  // The request is still open at this point; the callback waits for the answer on the feedback
  // panel.
  EXPECT_EQ(finished, 0);
  c->OnFeedback_Yes();
  EXPECT_EQ(Shown(), "") << "the rating panel never follows";
  EXPECT_EQ(finished, 1);
  ASSERT_EQ(device().openedUrls.size(), 1u);
  // A search by rfind from position 0 can only match at the very start, so a result of 0 means
  // that the URL begins with this text.
  EXPECT_EQ(device().openedUrls[0].rfind("mailto:help@example.org?subject=", 0), 0u);
  const auto& events = platform.recordedAnalytics().events;
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events.back().name, "rateApp.Dislike");
  EXPECT_EQ(std::get<std::string>(events.back().params.at("source")), "P7");
  // The largest possible date serves as the mark for "no more requests": a cooldown counted from
  // it never runs out.
  EXPECT_EQ(c->lastReviewRequest(), DateTime::MaxValue());

  Time::PinNow(At(28, 12));
  EXPECT_TRUE(Ask(true)) << "never again, whatever the time";
  // Rating for good, or never, ends them too; and "OK" opens the store.
  c->setLastReviewRequest(DateTime::MinValue());
  // The date was just set back to the smallest value, which lifts that mark; with it in place this
  // request would end at once.
  ASSERT_FALSE(Ask(true));
  c->OnLikeApp_Yes();
  c->OnRateApp_OK();
  EXPECT_EQ(device().openedUrls.back(), "market://details?id=org.example.tracing");
  EXPECT_EQ(platform.recordedAnalytics().CountOf("rateApp"), 1);
  EXPECT_TRUE(Ask(true));
}

TEST_F(ReviewRequestTest, WithoutARatingLinkOrPanelARequestEndsAtOnce) {
  // With no rating link the request ends before the first panel, so nobody is asked for an opinion
  // that leads nowhere.
  device().platform = "LinuxPlayer";
  EXPECT_TRUE(Ask(true)) << "desktops have no store to rate in";
  device().platform = "Android";
  // The link exists again here, so the missing panel alone is what ends the request.
  c->m_ratePanel = nullptr;
  EXPECT_TRUE(Ask(true));
  EXPECT_EQ(Shown(), "");
}

TEST_F(ReviewRequestTest, TheRatingLinkFollowsTheStoreTheAppCameFrom) {
  struct Case {
    const char* platform;
    const char* installer;
    const char* amazon;
    const char* link;
  } cases[] = {
      {"Android", "com.android.vending", "", "market://details?id=org.example.tracing"},
      {"Android", "com.amazon.venezia", "B0ASIN", "amzn://apps/android?asin=B0ASIN"},
      {"Android", "com.amazon.venezia", "", "amzn://apps/android?p=org.example.tracing"},
      {"Android", "com.sec.android.app.samsungapps", "", ""},  // no Galaxy Store id
      {"Android", "com.example.sideload", "", ""},
      {"IPhonePlayer", "", "", "itms-apps://itunes.apple.com/app/id123456?action=write-review&mt=8"},
      {"WebGLPlayer", "", "", ""},
  };
  // The installer selects the store on Android. Amazon links use the store's own id if there is
  // one and fall back to the package name, which is m_packagePrefix followed by the Google Play
  // id. An unknown installer gives an empty link.
  for (const Case& k : cases) {
    SCOPED_TRACE(std::string(k.platform) + " " + k.installer);
    device().platform = k.platform;
    device().installer = k.installer;
    // Set in every round, also when empty, so the id of one case does not carry over to the next.
    c->m_appId.amazon = k.amazon;
    EXPECT_EQ(c->GetRateAppURL(), k.link);
  }
  device().installer = "com.sec.android.app.samsungapps";
  device().platform = "Android";
  // Set only after the loop, because the loop expects an empty link for this same installer
  // without an id.
  c->m_appId.samsung = "tracingsamsung";
  EXPECT_EQ(c->GetRateAppURL(), "samsungapps://ProductDetail/?appId=org.example.tracingsamsung");
}

TEST_F(ReviewRequestTest, TheSupportMailEscapesItsSubjectAndKeepsTheBodysLineBreaks) {
  Time::PinNow([] {
    DateTime t;
    DateTime::FromCivil(2020, 1, 16, 2, 30, 0, DateTimeKind::Local, &t);
    return t;
  }());
  // The subject's end, "%2026", is an escaped space followed by 26, not a year.
  const std::string url = c->GetContactUsURL();
  EXPECT_EQ(url.substr(0, url.find("&body=")),
            "mailto:help@example.org?subject=CONTACT%2FSUPPORT%20for%20Traceling%20Ref%3A%2026");
  // The 6 skips "&body=" itself.
  const std::string body = url.substr(url.find("&body=") + 6);
  EXPECT_EQ(body.rfind("%0A%0A%0A%0A------------%0AApplication%3A%20Traceling%20%28", 0), 0u)
      << body;
  EXPECT_NE(body.find("%0ADevice%3A%20Headless%0AOS%3A%20Headless%0A------------"),
            std::string::npos)
      << body;
  // Any of these characters left raw would show that a part of the body was added without
  // escaping; line breaks must appear as %0A.
  EXPECT_EQ(body.find_first_of(" \n/+"), std::string::npos) << body;
}

TEST_F(ReviewRequestTest, RegainingFocusFollowsTheRotationLock) {
  device().rotates = false;
  c->OnApplicationFocus(true);
  // All four directions have to be off. The requested orientation stays AutoRotation nevertheless,
  // so the next focus only has to switch the directions on again.
  EXPECT_FALSE(device().autorotateToPortrait || device().autorotateToPortraitUpsideDown ||
               device().autorotateToLandscapeLeft || device().autorotateToLandscapeRight);
  EXPECT_EQ(device().requested(), ScreenOrientation::AutoRotation);
  device().rotates = true;
  c->OnApplicationFocus(true);
  EXPECT_TRUE(device().autorotateToPortrait && device().autorotateToLandscapeRight);
}

}  // namespace
}  // namespace tl
