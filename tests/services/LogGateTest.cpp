/*
 * Checks when service log lines reach the engine log, how they are worded, and what the popup and
 * the rating call leave behind there. The tests on the fixture call Start() first, because the
 * manager's log switch is forced on by the frame that it runs. The last test builds its own engine
 * with a logs manager but no ads manager.
 */
#include "engine/kit/alert/NativeAlert.h"
#include "services/OrtoAdsManager.h"
#include "services/OrtoLogsManager.h"
#include "services/OrtoNativeAlert.h"
#include "services/OrtoNativePopup_Example.h"
#include "services/OrtoNativeRateUs.h"
#include "tests/services/ServicesFixture.h"

namespace hb::test {
namespace {

class LogGateTest : public ServicesTest {
 protected:
  OrtoAdsManager* Start() {
    ServicesScene scene;
    scene.domain = "NONE";
    scene.extraComponents = R"(,{"type":"OrtoNativePopup_Example"})";
    LoadScene(scene);
    t.Frame();
    return t.Get<OrtoAdsManager>("/OrtoServices");
  }
};

TEST_F(LogGateTest, LinesPassOnlyWhileTheLogSwitchIsOn) {
  OrtoAdsManager* m = Start();
  ASSERT_TRUE(m->_OrtoLogs);  // forced on by the first frame
  // Taken after the start-up lines, so that before and before + 1 are the indexes of the two lines
  // written next.
  size_t before = t.log().lines().size();
  OrtoLogsManager::DebugLog(*m, "hello");
  OrtoLogsManager::DebugLogError("CrossPromotionServerController", "broken");
  ASSERT_EQ(t.log().lines().size(), before + 2);
  EXPECT_EQ(t.log().lines()[before].text, "OrtoLogsManager: OrtoAdsManager: hello");
  EXPECT_FALSE(t.log().lines()[before].error);
  EXPECT_EQ(t.log().lines()[before + 1].text, "OrtoLogsManager: CrossPromotionServerController: broken");
  EXPECT_TRUE(t.log().lines()[before + 1].error);

  m->_OrtoLogs = false;
  OrtoLogsManager::DebugLog(*m, "quiet");
  OrtoLogsManager::DebugLogError(*m, "quiet error");
  m->showBanner();  // the disabled-ads line is silent too
  // Three more calls and still the same count: a line from any one of them would fail this.
  EXPECT_EQ(t.log().lines().size(), before + 2);
}

TEST_F(LogGateTest, NativeAlertShowsAModalMessage) {
  Start();
  t.Get<OrtoNativePopup_Example>("/OrtoServices")->showPopup();
  NativeAlert* alert = t.engine().Get<NativeAlert>();
  EXPECT_TRUE(alert->visible());
  EXPECT_EQ(alert->message(), OrtoNativePopup_Example::kTestMessage);
  EXPECT_TRUE(Logged(std::string("Alert: ") + OrtoNativePopup_Example::kTestMessage));
  alert->Dismiss();
  EXPECT_FALSE(alert->visible());
}

TEST_F(LogGateTest, RateUsOpensTheStorePageOfThisGame) {
  Start();
  OrtoNativeRateUs::openNativeRateUs();
  EXPECT_TRUE(Logged("OpenURL: market://details?id=com.hoofbeat.game"));
}

TEST(LogGateAbsentTest, NoAdManagerMeansNoServiceLines) {
  TestEngine t;
  ASSERT_TRUE(t.Load(R"({"objects":[{"name":"S","components":[{"type":"OrtoLogsManager"}]}]})"));
  OrtoLogsManager::DebugLog("OrtoAdsManager", "nobody hears this");
  EXPECT_FALSE(t.log().Contains("nobody hears this"));
  // The logs manager does exist here, so the silence comes from the absent ads manager and not
  // from a scene that failed to set up.
  EXPECT_NE(OrtoLogsManager::Instance(), nullptr);
}

}  // namespace
}  // namespace hb::test
