// The shipped mission camera as the player sees it: the whole horse in the
// picture, hooves to ears and nose to tail, with the way ahead above it,
// once the camera has settled behind it at a level's start and on the move.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "engine/core/Math.h"
#include "engine/input/InputService.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "tests/gameplay/MissionFixture.h"

namespace hb::test {
namespace {

class MissionCameraTest : public MissionTest {
 protected:
  void Load(int level) {
    LoadShipped(level);
    // Timed levels brief on the objective panel, which holds time until it closes.
    if (Active("/Canvas/ObjectivePanel"))
      t.Find("/Canvas/ObjectivePanel/Box/Close")->GetComponent<Button>()->OnPointerClick();
  }
  static constexpr Vector2 kScreen{1280, 720};
};

TEST_F(MissionCameraTest, TheWholeHorseIsInThePicture) {
  for (int level : {0, 1, 2, 5}) {
    for (bool riding : {false, true}) {
      SCOPED_TRACE("level " + std::to_string(level) + (riding ? ", riding on" : ", at the start"));
      Load(level);
      InputService* in = t.engine().Get<InputService>();
      if (riding) in->SetAxisOverride("Vertical", 1);
      t.Frames(150, kFrame);
      in->ClearAxisOverride("Vertical");
      Transform* horse = t.Find("/Player")->transform();
      const Camera* cam = t.Find("/TPCamera")->GetComponent<Camera>();
      const Vector3 p = horse->position(), f = horse->forward(), up{0, 1, 0};
      // The ridden horse: about 2.2 long and 1.9 to the ears.
      const Vector3 points[] = {p + f * 1.1f, p - f * 1.1f, p + f * 1.1f + up * 1.9f, p - f * 1.1f + up * 1.5f};
      for (const Vector3& w : points) {
        Vector3 s = cam->WorldToScreenPoint(w, kScreen);
        EXPECT_GT(s.z, 0);
        EXPECT_GT(s.x, 0.3f * kScreen.x);
        EXPECT_LT(s.x, 0.7f * kScreen.x);
        EXPECT_GT(s.y, 0.1f * kScreen.y) << "cut off at the bottom";
        EXPECT_LT(s.y, 0.6f * kScreen.y) << "the way ahead hidden behind the horse";
      }
    }
  }
}

}  // namespace
}  // namespace hb::test
