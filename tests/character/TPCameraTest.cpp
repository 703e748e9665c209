#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "character/TPCamera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeInfo.h"
#include "engine/core/World.h"
#include "support/TestEngine.h"

namespace hb {
namespace {

using test::TestEngine;

constexpr double kStep = 0.02;  // one frame = one physics step

// The follow target stands at `targetPos` with yaw `targetYaw`; the camera
// carries a 90° / aspect 2 lens so the clip rectangle is easy to reason about.
std::string Scene(const std::string& states, const std::string& cameraFields = "",
                  const std::string& targetPos = "[2, 0, 3]", float targetYaw = 30) {
  // `states` has to be a complete JSON array. `cameraFields` is spliced in after a comma among the
  // component's fields, so it holds bare key and value pairs without braces or a leading comma.
  return R"({"objects": [
    {"name": "Horse", "transform": {"position": )" + targetPos + R"(, "rotation": [0, )" +
         std::to_string(targetYaw) + R"(, 0]}},
    {"name": "Lock", "transform": {"position": [20, 4, -7]}},
    {"name": "Cam", "components": [
      {"type": "Camera", "fields": {"fieldOfView": 90, "aspect": 2, "nearClipPlane": 0.5}},
      {"type": "TPCamera", "fields": {"target": "/Horse", "CameraStateList": {"tpCameraStates": )" +
         states + "}" + (cameraFields.empty() ? "" : ", " + cameraFields) + R"(}}]}
  ]})";
}

// Plain differs from Default in name only. Requesting it without smoothing is therefore a real
// change of state, where a request for the current name would be ignored, and it clears the
// smoothing that start-up leaves on.
const char* kStates = R"([
  {"Name": "Default"},
  {"Name": "Plain"},
  {"Name": "Zoomy", "useZoom": true, "minDistance": 1, "maxDistance": 4, "defaultDistance": 2},
  {"Name": "Far", "defaultDistance": 6},
  {"Name": "Angle", "cameraMode": "FixedAngle", "fixedAngle": [90, 20]},
  {"Name": "Fixed", "cameraMode": "FixedPoint", "smoothFollow": 10, "lookPoints": [
    {"pointName": "A", "positionPoint": [10, 5, 0], "eulerAngle": [30, 90, 0], "freeRotation": true},
    {"pointName": "B", "positionPoint": [0, 5, 10], "freeRotation": false}]},
  {"Name": "Empty", "cameraMode": "FixedPoint"}
])";

void ExpectNear(const Vector3& a, const Vector3& b, float tol = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

// A quaternion and its negative are the same turn, hence the absolute value. The dot product is
// the cosine of half the angle, and the cap at 1 keeps a rounding excess from making acos return
// NaN.
float AngleBetween(const Quaternion& a, const Quaternion& b) {
  float d = std::fabs(glm::dot(glm::normalize(a), glm::normalize(b)));
  return 2 * std::acos(std::min(1.0f, d)) * math::kRad2Deg;
}

struct CameraRig {
  TestEngine t;
  TPCamera* cam = nullptr;
  explicit CameraRig(const std::string& scene) {
    std::string err;
    // ASSERT_TRUE returns from the function it stands in and cannot be used in a constructor, so a
    // failed load is only recorded and construction goes on.
    EXPECT_TRUE(t.Load(scene, &err)) << err;
    cam = t.Get<TPCamera>("/Cam");
  }
  void Steps(int n) { t.Frames(n, kStep); }
  Transform* camT() { return cam->transform(); }
};

TEST(TPCamera, StartUpFacesTheTargetAndTakesDefault) {
  CameraRig r(Scene(kStates));
  r.Steps(1);
  ASSERT_NE(r.cam, nullptr);
  GameObject* pivot = r.cam->targetLookAt.get();
  ASSERT_NE(pivot, nullptr);
  EXPECT_EQ(pivot->name(), "targetLookAt");
  EXPECT_EQ(r.cam->currentStateName, "Default");
  EXPECT_EQ(r.cam->currentState.Name, "Default");
  // The orbit starts at the 30° the target faces, not at zero.
  EXPECT_NEAR(r.cam->mouseX, 30, 1e-3);
  EXPECT_NEAR(r.cam->mouseY, 0, 1e-3);
  EXPECT_TRUE(r.cam->useSmooth);
  EXPECT_EQ(TPCamera::instance(), r.cam);
}

TEST(TPCamera, DefaultsWithoutObstaclesAndWithoutSmoothing) {
  CameraRig r(Scene(kStates));
  r.Steps(1);
  r.cam->ChangeState("Plain", false);
  r.Steps(3);  // the pivot has turned to the orbit angles by now
  const Vector3 follow{2, 0, 3};
  const Vector3 pivotPoint = follow + Vector3{0, 1.5f, 0};
  const float yaw = 30 * math::kDeg2Rad;
  const Vector3 fwd{std::sin(yaw), 0, std::cos(yaw)}, right{std::cos(yaw), 0, -std::sin(yaw)};
  // The state's default offsets are one unit back and 0.35 to the right, normalized before the
  // distance is applied. At yaw 30° this gives about (-0.186, 0, -0.983), which puts the camera
  // near (1.72, 1.5, 1.53).
  const Vector3 dir = glm::normalize(-fwd + 0.35f * right);

  ExpectNear(r.cam->targetLookAt->transform()->position(), pivotPoint);
  EXPECT_NEAR(r.cam->distance, 1.5f, 1e-5);
  ExpectNear(r.camT()->position(), pivotPoint + dir * 1.5f);
  // Looks at the pivot point moved sideways by the camera's own offset.
  const Vector3 look = pivotPoint + right * glm::dot(dir * 1.5f, right);
  // The sideways shift of the look point equals the camera's own, so the view runs parallel to
  // `fwd` and passes beside the pivot instead of through it.
  ExpectNear(r.camT()->forward(), glm::normalize(look - r.camT()->position()));
}

TEST(TPCamera, LookInputAndPitchLimits) {
  CameraRig r(Scene(kStates));
  r.Steps(1);
  r.cam->RotateCamera(0, 1);
  EXPECT_NEAR(r.cam->mouseY, -3, 1e-5);  // +1 up lowers the pitch by the sensitivity
  r.cam->RotateCamera(0, 100);
  // The sum -3 - 300 = -303 is held at the lower pitch limit.
  EXPECT_NEAR(r.cam->mouseY, -40, 1e-5);
  r.cam->RotateCamera(0, -1000);
  // The sum -40 + 3000 = 2960 loses whole turns until no more than 360 is left, which gives 80,
  // the upper limit itself.
  EXPECT_NEAR(r.cam->mouseY, 80, 1e-5);
  r.cam->mouseX = 350;
  r.cam->RotateCamera(10, 0);  // 380 wraps to 20
  EXPECT_NEAR(r.cam->mouseX, 20, 1e-4);
}

TEST(TPCamera, ClampAngleWrapsWholeTurnsThenClamps) {
  struct Case {
    float angle, min, max, expected;
  };
  // Whole turns come off only while the angle lies beyond 360 either way, so 720 ends at 360 and
  // not at 0, and 1085 loses three turns to end at 5. The limits apply after that: 100 becomes 80
  // between -40 and 80.
  const Case cases[] = {
      {380, -360, 360, 20},   {-400, -360, 360, -40}, {720, -360, 360, 360}, {-720, -360, 360, -360},
      {360, -360, 360, 360},  {100, -40, 80, 80},     {-50, -40, 80, -40},   {1085, -360, 360, 5},
      {20, 80, -40, 20},  // limits given the wrong way round still clamp
  };
  for (const Case& c : cases)
    EXPECT_NEAR(TPCamera::ClampAngle(c.angle, c.min, c.max), c.expected, 1e-3) << c.angle;
  // Values that would loop for ever or poison the orbit stay inside the limits.
  for (float bad : {1e30f, -1e30f, INFINITY, NAN}) {
    // Both comparisons below are false for NaN, so they also catch a NaN result.
    float v = TPCamera::ClampAngle(bad, -40, 80);
    EXPECT_TRUE(v >= -40 && v <= 80) << bad;
  }
}

TEST(TPCamera, ZoomOnlyWithUseZoomAndResetOnEveryChange) {
  CameraRig r(Scene(kStates));
  r.Steps(1);
  r.cam->ChangeState("Plain", false);
  r.cam->Zoom(-1);  // 10 units out
  r.Steps(1);
  EXPECT_NEAR(r.cam->distance, 1.5f, 1e-5);
  // A state without useZoom ignores the request altogether; the stored zoom does not keep it for a
  // later state.
  EXPECT_NEAR(r.cam->currentZoom, 1.5f, 1e-5);

  r.cam->ChangeState("Zoomy", false);
  EXPECT_NEAR(r.cam->currentZoom, 2, 1e-5);
  r.cam->Zoom(-1);
  r.Steps(1);
  EXPECT_NEAR(r.cam->distance, 4, 1e-5);  // held at maxDistance
  r.cam->Zoom(1);
  r.Steps(1);
  // This needs the stored zoom to be limited, not just the distance: 4 - 10 falls below 1 and is
  // held there, while a stored 12 would come back only to 2.
  EXPECT_NEAR(r.cam->distance, 1, 1e-5);  // held at minDistance

  r.cam->ChangeState("Far", true);
  EXPECT_NEAR(r.cam->currentZoom, 6, 1e-5);
  r.Steps(1);  // the working state takes the new name at the blend
  r.cam->currentZoom = 5;
  r.cam->ChangeState("Zoomy", true);
  // The zoom jumps to the new state's distance at once, although the state itself is still to be
  // blended.
  EXPECT_NEAR(r.cam->currentZoom, 2, 1e-5);
}

TEST(TPCamera, SmoothChangeBlendsFivePercentPerStep) {
  CameraRig r(Scene(kStates));
  r.Steps(1);
  r.cam->ChangeState("Plain", false);
  r.Steps(1);
  r.cam->ChangeState("Far", true);
  r.Steps(1);
  EXPECT_NEAR(r.cam->currentState.defaultDistance, 1.5f + 4.5f * 0.05f, 1e-4);
  r.Steps(19);
  // Each step covers 5% of what is left, so the gap shrinks by a factor of 0.95. It is 4.5 at
  // first and about 1.61 after 20 steps, which puts the distance near 4.39. The name is already
  // the new one by then.
  EXPECT_NEAR(r.cam->currentState.defaultDistance, 6 - 4.5f * std::pow(0.95f, 20.0f), 1e-3);
  EXPECT_EQ(r.cam->currentState.Name, "Far");
}

TEST(TPCamera, FixedAngleSwingsFromPresentAnglesAndIgnoresInput) {
  // With the target at yaw 0 both angles start from zero, which makes the share covered by each
  // step easy to read.
  CameraRig r(Scene(kStates, "", "[2, 0, 3]", 0));
  r.Steps(1);
  r.cam->ChangeState("Angle", true);
  EXPECT_EQ(r.cam->currentState.cameraMode, TPCameraMode::FixedAngle);  // the mode switches at once
  r.Steps(1);
  r.cam->RotateCamera(5, 5);
  // One step covers 5% of the way, 4.5° of yaw and 1° of pitch, and the input of 5 on each axis
  // adds nothing.
  EXPECT_NEAR(r.cam->mouseX, 90 * 0.05f, 1e-4);
  EXPECT_NEAR(r.cam->mouseY, 20 * 0.05f, 1e-4);
  for (int i = 0; i < 200; ++i) {
    r.Steps(1);
    r.cam->RotateCamera(-3, 7);
  }
  // After 201 steps 0.95^201 of the way is left, about 0.003° of the 90, well inside the
  // tolerance.
  EXPECT_NEAR(r.cam->mouseX, 90, 1e-2);
  EXPECT_NEAR(r.cam->mouseY, 20, 1e-2);
}

TEST(TPCamera, FixedPointGlidesToAFreeRotationPoint) {
  CameraRig r(Scene(kStates));
  r.Steps(1);
  // Point A has freeRotation set, so the camera takes its eulerAngle as it stands instead of
  // turning toward the character.
  r.cam->ChangeState("Fixed", "A", false);
  r.Steps(1);
  ExpectNear(r.camT()->position(), {10, 5, 0});
  EXPECT_LT(AngleBetween(r.camT()->rotation(), math::FromEuler({30, 90, 0})), 0.05f);

  // Smoothly to the other point: found from the second request on, then a
  // glide of smoothFollow × dt of the way per step, turning toward the character.
  r.cam->ChangeState("Plain", false);
  r.Steps(1);
  r.cam->ChangeState("Fixed", "B", true);
  EXPECT_EQ(r.cam->indexLookPoint, 0);
  r.Steps(1);
  r.cam->ChangeState("Fixed", "B", true);
  EXPECT_EQ(r.cam->indexLookPoint, 1);
  // Taken after the second request, so the single step that follows is measured wholly as a glide
  // toward B.
  Vector3 before = r.camT()->position();
  r.Steps(1);
  // The share is smoothFollow 10 × 0.02 s = 0.2 of the remaining way.
  ExpectNear(r.camT()->position(), before + (Vector3{0, 5, 10} - before) * 0.2f);
  for (int i = 0; i < 300; ++i) r.Steps(1);
  ExpectNear(r.camT()->position(), {0, 5, 10}, 1e-3f);
  // The target stands at (2, 0, 3) and the state's height lifts the point the camera faces by 1.5.
  const Vector3 followPoint{2, 1.5f, 3};
  ExpectNear(r.camT()->forward(), glm::normalize(followPoint - Vector3{0, 5, 10}), 1e-3f);
}

TEST(TPCamera, FixedPointWithoutPointsHoldsTheCamera) {
  CameraRig r(Scene(kStates));
  r.Steps(5);
  Vector3 pos = r.camT()->position();
  Quaternion rot = r.camT()->rotation();
  // The state has the fixed-point mode but no lookPoints, so there is no place to go to and the
  // camera keeps the pose recorded above.
  r.cam->ChangeState("Empty", "nothing", false);
  EXPECT_FALSE(r.cam->isValidFixedPoint());
  r.Steps(3);
  ExpectNear(r.camT()->position(), pos);
  EXPECT_LT(AngleBetween(r.camT()->rotation(), rot), 1e-3f);
  ExpectNear(r.cam->targetLookAt->transform()->position(), Vector3{2, 1.5f, 3});  // the pivot still follows

  // With no list a repeated request still points at 0; ChangePoint leaves the index alone.
  r.cam->indexLookPoint = 1;
  r.cam->ChangePoint("nothing");
  EXPECT_EQ(r.cam->indexLookPoint, 1);
  r.cam->ChangeState("Empty", "nothing", false);
  EXPECT_EQ(r.cam->indexLookPoint, 0);
}

TEST(TPCamera, RunTimeValuesAreReadableByName) {
  // Looks the members up in the type's field table, so each one has to stay registered there under
  // exactly this name.
  const TypeInfo& type = TPCamera::StaticType();
  for (const char* name : {"targetLookAt", "currentTarget", "currentTargetPos", "cPos", "oldTargetPos", "_camera",
                           "currentState", "currentStateName", "indexList", "indexLookPoint", "distance"})
    EXPECT_NE(type.FindField(name), nullptr) << name;
}

TEST(TPCamera, LockTargetTurnsTowardItAtTwoAndAHalfPerSecond) {
  CameraRig r(Scene(kStates, R"("lockTarget": "/Lock")"));
  r.Steps(1);
  r.cam->ChangeState("Plain", false);
  r.Steps(2);
  Quaternion before = r.camT()->rotation();
  r.Steps(1);
  // The expected turn is worked out from the position after the step, because the camera moves
  // first and then turns. It covers 2.5 × 0.02 = 5% of the remaining angle.
  Vector3 pos = r.camT()->position();
  Quaternion toLock = math::LookRotation(Vector3{20, 4, -7} - pos);
  Quaternion expected = glm::slerp(before, toLock, 2.5f * 0.02f);
  EXPECT_LT(AngleBetween(r.camT()->rotation(), expected), 0.05f);
  for (int i = 0; i < 400; ++i) r.Steps(1);
  ExpectNear(r.camT()->forward(), glm::normalize(Vector3{20, 4, -7} - r.camT()->position()), 1e-3f);
}

TEST(TPCamera, LockCameraFollowsTheTargetRootRotation) {
  CameraRig r(Scene(kStates, R"("lockCamera": true)"));
  r.Steps(1);
  r.t.Find("/Horse")->transform()->SetLocalEulerAngles({10, 45, 0});
  // With lockCamera set, the angles come from the target's root and the input of 5 leaves no
  // trace. The horse has no parent, so it is its own root.
  r.cam->RotateCamera(5, 5);
  EXPECT_NEAR(r.cam->mouseY, 10, 1e-3);
  EXPECT_NEAR(r.cam->mouseX, 45, 1e-3);
}

TEST(TPCamera, MissingStateFallsBackToTheFirstEveryTime) {
  CameraRig r(Scene(kStates));
  r.Steps(1);
  r.cam->ChangeState("Far", false);
  r.cam->ChangeState("NoSuchState", false);
  // The fallback stores the name of the state it found. A later request for the unknown name
  // therefore never matches the current one and is carried out in full again.
  EXPECT_EQ(r.cam->currentStateName, "Default");
  EXPECT_EQ(r.cam->indexList, 0);
  EXPECT_EQ(r.cam->currentState.Name, "Default");
  r.cam->currentZoom = 9;
  r.cam->ChangeState("NoSuchState", true);  // carried out again: the zoom resets
  EXPECT_NEAR(r.cam->currentZoom, 1.5f, 1e-5);
  r.Steps(3);
  EXPECT_EQ(r.cam->currentState.Name, "Default");
}

TEST(TPCamera, SameNameChangesNothing) {
  CameraRig r(Scene(kStates));
  r.Steps(1);
  r.cam->ChangeState("Zoomy", false);
  r.cam->currentZoom = 3.3f;
  // Set by hand so that a change would show: the next request passes false, and the two-argument
  // form must drop that flag because the name is unchanged.
  r.cam->useSmooth = true;
  r.cam->ChangeState("Zoomy", false);
  EXPECT_TRUE(r.cam->useSmooth);
  EXPECT_NEAR(r.cam->currentZoom, 3.3f, 1e-6);
  r.cam->ChangeState("Zoomy", "", false);  // the three-argument form always takes the smooth flag
  EXPECT_FALSE(r.cam->useSmooth);
  EXPECT_NEAR(r.cam->currentZoom, 3.3f, 1e-6);
}

TEST(TPCamera, InertWithoutTargetOrStates) {
  CameraRig noTarget(R"({"objects": [{"name": "Cam", "components": [{"type": "TPCamera"}]}]})");
  noTarget.Steps(3);
  EXPECT_FALSE(noTarget.cam->targetLookAt);
  ExpectNear(noTarget.camT()->position(), {0, 0, 0});

  CameraRig noList(R"({"objects": [{"name": "Horse"},
    {"name": "Cam", "components": [{"type": "TPCamera", "fields": {"target": "/Horse"}}]}]})");
  noList.Steps(3);
  noList.cam->ChangeState("Default", true);
  // With no list there is nothing to fall back on either, so the request leaves no state to blend
  // toward.
  EXPECT_EQ(noList.cam->lerpState(), nullptr);
  ExpectNear(noList.camT()->position(), {0, 0, 0});
}

TEST(TPCamera, FollowsARagdollBoneAndBack) {
  CameraRig r(Scene(kStates));
  r.Steps(1);
  r.cam->ChangeState("Plain", false);
  GameObject* bone = r.t.Find("/Lock");
  r.cam->SetTarget(bone);
  r.Steps(3);
  // The lock object stands at height 4 and the state adds 1.5. Clearing the target below returns
  // the pivot to the horse named in the scene.
  ExpectNear(r.cam->targetLookAt->transform()->position(), Vector3{20, 5.5f, -7});
  r.cam->SetTarget(nullptr);
  r.Steps(1);
  ExpectNear(r.cam->targetLookAt->transform()->position(), Vector3{2, 1.5f, 3});
}

// Walks the target along its facing for `steps` physics steps (with look
// input of `lookX` fed every step when it is not zero).
void Walk(CameraRig& r, int steps, float speed, float lookX = 0) {
  Transform* horse = r.t.Find("/Horse")->transform();
  for (int i = 0; i < steps; ++i) {
    horse->SetPosition(horse->position() + horse->forward() * speed * static_cast<float>(kStep));
    if (lookX != 0) r.cam->RotateCamera(lookX, 0);
    r.Steps(1);
  }
}

float YawGap(float a, float b) { return std::fabs(std::remainder(a - b, 360.0f)); }

TEST(TPCamera, SettlesBehindAMovingTargetOnceTheLookInputRests) {
  const std::string follow = R"("followBehind": 2, "followDelay": 1)";
  {
    SCOPED_TRACE("walking away at yaw 120, the shorter way round");
    CameraRig r(Scene(kStates, follow));
    r.Steps(1);
    r.t.Find("/Horse")->transform()->SetEulerAngles({0, 120, 0});
    Walk(r, 40, 4);  // 0.8 s: still within the delay
    EXPECT_NEAR(r.cam->mouseX, 30, 1e-3);
    Walk(r, 150, 4);
    EXPECT_LT(YawGap(r.cam->mouseX, 120), 2);
    EXPECT_LT(AngleBetween(r.cam->targetLookAt->transform()->rotation(), math::FromEuler({r.cam->mouseY, 120, 0})), 3);
  }
  {
    SCOPED_TRACE("across north: from 30 to -40 without going round");
    CameraRig r(Scene(kStates, follow));
    r.Steps(1);
    r.t.Find("/Horse")->transform()->SetEulerAngles({0, -40, 0});
    float lowest = 30;
    for (int i = 0; i < 20; ++i) {
      Walk(r, 10, 4);
      lowest = std::min(lowest, r.cam->mouseX);
      EXPECT_LE(YawGap(r.cam->mouseX, -40), 70.01f);  // never swings the long way
    }
    EXPECT_LT(YawGap(r.cam->mouseX, -40), 2);
  }
  {
    SCOPED_TRACE("standing still: the camera stays where it was put");
    CameraRig r(Scene(kStates, follow));
    r.Steps(1);
    Walk(r, 150, 0);
    EXPECT_NEAR(r.cam->mouseX, 30, 1e-3);
  }
  {
    SCOPED_TRACE("turning on the spot to 120 and stopping there: followed round all the way");
    CameraRig r(Scene(kStates, follow));
    r.Steps(1);
    Transform* horse = r.t.Find("/Horse")->transform();
    for (int yaw = 30; yaw <= 120; yaw += 3) {
      horse->SetEulerAngles({0, static_cast<float>(yaw), 0});
      r.Steps(1);
    }
    Walk(r, 150, 0);
    EXPECT_LT(YawGap(r.cam->mouseX, 120), 0.6f);
    r.cam->RotateCamera(-10, 0);  // the player looks 30 degrees away: it stays looking there
    const float looked = r.cam->mouseX;
    Walk(r, 150, 0);
    EXPECT_NEAR(r.cam->mouseX, looked, 1e-3);
    EXPECT_GT(YawGap(looked, 120), 29);
  }
  {
    SCOPED_TRACE("without followBehind only the look input turns it");
    CameraRig r(Scene(kStates));
    r.Steps(1);
    r.t.Find("/Horse")->transform()->SetEulerAngles({0, 120, 0});
    Walk(r, 150, 4);
    EXPECT_NEAR(r.cam->mouseX, 30, 1e-3);
  }
}

TEST(TPCamera, TheLookInputOverridesSettling) {
  CameraRig r(Scene(kStates, R"("followBehind": 2, "followDelay": 1)"));
  r.Steps(1);
  r.t.Find("/Horse")->transform()->SetEulerAngles({0, 120, 0});
  // Looking while the horse walks: the yaw goes where the input takes it.
  Walk(r, 100, 4, -0.1f);
  EXPECT_NEAR(r.cam->mouseX, 30 - 100 * 0.3f, 1e-2);
  // After the input rests the delay runs first, then the camera settles.
  Walk(r, 45, 4);
  EXPECT_NEAR(r.cam->mouseX, 0, 1e-2);
  Walk(r, 200, 4);
  EXPECT_LT(YawGap(r.cam->mouseX, 120), 2);
}

TEST(TPCameraMath, SlerpBlendsNumbersAndCopiesTheRest) {
  TPCameraState to("A"), from("B");
  from.forward = 1;
  from.height = 3.5f;
  from.fixedAngle = {10, -20};
  from.useZoom = true;
  from.cameraMode = TPCameraMode::FixedPoint;
  from.lookPoints = std::make_shared<std::vector<LookPoint>>(1);
  // Slerp writes into its first argument and moves it toward the second, so `from` is the goal.
  // Halfway, the default height of 1.5 and the goal of 3.5 meet at 2.5.
  TPCamera::Slerp(to, from, 0.5f);
  EXPECT_EQ(to.Name, "B");
  EXPECT_NEAR(to.forward, 0, 1e-6);
  EXPECT_NEAR(to.height, 2.5f, 1e-6);
  EXPECT_NEAR(to.fixedAngle.x, 5, 1e-6);
  EXPECT_NEAR(to.fixedAngle.y, -10, 1e-6);
  EXPECT_TRUE(to.useZoom);
  EXPECT_EQ(to.cameraMode, TPCameraMode::FixedPoint);
  EXPECT_EQ(to.lookPoints, from.lookPoints);  // the same list, not a copy
  TPCamera::Slerp(to, from, 7);  // t is clamped
  // A share of 7 counts as 1 and lands on the goal; taken as given it would carry the height from
  // 2.5 to 9.5.
  EXPECT_NEAR(to.forward, 1, 1e-6);
  EXPECT_NEAR(to.height, 3.5f, 1e-6);
}

TEST(TPCameraMath, NearClipPlanePoints) {
  // 90° vertical field, near 0.5, aspect 2: half height 0.5, half width 1.
  const Vector3 pos{1, 2, 3};
  ClipPlanePoints c = TPCamera::NearClipPlanePoints(pos, Quaternion(1, 0, 0, 0), 90, 2, 0.5f, 0);
  ExpectNear(c.UpperLeft, pos + Vector3{-1, 0.5f, 0.5f});
  ExpectNear(c.UpperRight, pos + Vector3{1, 0.5f, 0.5f});
  ExpectNear(c.LowerLeft, pos + Vector3{-1, -0.5f, 0.5f});
  ExpectNear(c.LowerRight, pos + Vector3{1, -0.5f, 0.5f});
  // A margin widens both sides; a turned camera turns the rectangle.
  c = TPCamera::NearClipPlanePoints(pos, math::FromEuler({0, 90, 0}), 90, 2, 0.5f, 0.5f);
  // The margin of 0.5 makes the half height 0.75 and the half width 1.5. At yaw 90° forward is +X
  // and right is -Z, so the left corner lies at z +1.5 and the right one at -1.5.
  ExpectNear(c.UpperLeft, pos + Vector3{0.5f, 0.75f, 1.5f});
  ExpectNear(c.LowerRight, pos + Vector3{0.5f, -0.75f, -1.5f});
}

TEST(TPCameraMath, NearClipPlaneReadsTheEngineCamera) {
  CameraRig r(Scene(kStates));
  r.Steps(1);
  // The frame has turned the camera toward the character; without rotation the expected corner is
  // a plain offset. The lens values come from the Camera component in the scene: 90°, aspect 2 and
  // near 0.5.
  r.camT()->SetRotation(Quaternion(1, 0, 0, 0));
  ClipPlanePoints c = r.cam->NearClipPlanePoints(Vector3{0, 0, 0}, 0);
  ExpectNear(c.UpperRight, Vector3{1, 0.5f, 0.5f});
}

}  // namespace
}  // namespace hb
