#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "character/TPCamera.h"
#include "support/TestEngine.h"

namespace hb {
namespace {

// The camera sits straight behind the character (no shoulder offset) with a
// square 60° lens, so the four corner rays of each blocking test are mirror
// images and hit a wall across the view at the same distance.
constexpr float kNear = 0.3f;
const float kHalf = kNear * std::tan(30 * math::kDeg2Rad);

std::string Scene(float wallZ, int wallLayer) {
  return R"({"objects": [
    {"name": "Horse"},
    {"name": "Wall", "layer": )" + std::to_string(wallLayer) + R"(, "transform": {"position": [0, 1, )" +
         std::to_string(wallZ - 0.05f) + R"(]},
     "components": [{"type": "BoxCollider", "fields": {"size": [20, 20, 0.1]}}]},
    {"name": "Cam", "components": [
      {"type": "Camera", "fields": {"fieldOfView": 60, "aspect": 1, "nearClipPlane": 0.3}},
      {"type": "TPCamera", "fields": {"target": "/Horse", "cullingLayer": 256,
        "CameraStateList": {"tpCameraStates": [{"Name": "Default"}, {"Name": "Behind", "right": 0}]}}}]}
  ]})";
}

// Hit distance along a corner ray that starts at the pivot, for a wall face
// `wallDepth` behind it, when the camera stands `dist` behind the pivot.
float CornerHit(float wallDepth, float dist) {
  float along = dist - kNear;
  return wallDepth * std::sqrt(2 * kHalf * kHalf + along * along) / along;
}

struct Result {
  float distance, targetHeight, camZ, pivotY;
};

Result Settle(float wallZ, int wallLayer) {
  test::TestEngine t;
  std::string err;
  EXPECT_TRUE(t.Load(Scene(wallZ, wallLayer), &err)) << err;
  t.Frame(0.02);
  TPCamera* cam = t.Get<TPCamera>("/Cam");
  cam->ChangeState("Behind", false);
  t.Frames(10, 0.02);
  return {cam->distance, cam->targetHeight, cam->transform()->position().z,
          cam->targetLookAt->transform()->position().y};
}

TEST(TPCameraBlocking, OpenViewKeepsDistanceAndHeight) {
  for (int layer : {0, 9}) {  // a wall off the camera's mask does not block
    Result r = Settle(-1.0f, layer);
    EXPECT_NEAR(r.distance, 1.5f, 1e-4) << layer;
    EXPECT_NEAR(r.targetHeight, 1.5f, 1e-4) << layer;
    EXPECT_NEAR(r.camZ, -1.5f, 1e-4) << layer;
  }
}

TEST(TPCameraBlocking, WallPullsTheCameraInAndLowersThePivot) {
  const float wall = 0.8f;
  Result r = Settle(-wall, 8);
  const float expected = CornerHit(wall, 1.5f);
  EXPECT_NEAR(r.distance, expected, 1e-3);
  EXPECT_NEAR(r.camZ, -expected, 1e-3);
  // The raised test from the follow point is blocked too: the pivot drops
  // toward cullingHeight by how close the camera has come.
  const float t = (expected - 0.2f - 0.1f) / (expected - 0.1f);
  EXPECT_NEAR(r.targetHeight, 1 + 0.5f * t, 1e-3);
  EXPECT_NEAR(r.pivotY, r.targetHeight, 1e-3);
  EXPECT_LT(r.targetHeight, 1.5f);
}

TEST(TPCameraBlocking, FirstCornerHitReplacesTheDistanceEvenBeyondIt) {
  // The lower-left ray reaches 0.2 past the camera; a hit there moves the
  // camera out to it.
  const float wall = 1.55f;
  Result r = Settle(-wall, 8);
  EXPECT_NEAR(r.distance, CornerHit(wall, 1.5f), 1e-3);
  EXPECT_GT(r.distance, 1.5f);
}

}  // namespace
}  // namespace hb
