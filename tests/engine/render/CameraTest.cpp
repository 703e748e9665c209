/*
 * Checks how the camera turns screen pixels into world rays and back, and how the main camera is
 * picked. The fixture loads a one-object scene from JSON and keeps a pointer to its camera. Its
 * tests compare rays with directions worked out by hand, then project points on such rays back to
 * their pixels. The last test loads a scene of its own and disables, enables and destroys cameras
 * to see which one is returned.
 */
#include <gtest/gtest.h>

#include "engine/core/Math.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderService.h"
#include "support/TestEngine.h"

namespace hb {
namespace {

using test::TestEngine;

void ExpectNear(const Vector3& a, const Vector3& b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

class CameraTest : public ::testing::Test {
 protected:
  // Both arguments are raw JSON text. The function must return void, because ASSERT_TRUE leaves it
  // with a bare return.
  void Load(const std::string& transform, const std::string& fields = "{}") {
    std::string err;
    ASSERT_TRUE(t.Load(R"({"objects": [{"name": "Cam", "tag": "MainCamera", "transform": )" + transform +
                           R"(, "components": [{"type": "Camera", "fields": )" + fields + "}]}]}",
                       &err))
        << err;
    cam = t.Get<Camera>("/Cam");
  }
  TestEngine t;
  Camera* cam = nullptr;
};

TEST_F(CameraTest, RayThroughTheCentreGoesAlongForwardFromTheNearPlane) {
  Load(R"({"position": [0, 1, -10], "rotation": [0, 90, 0]})");
  Ray r = cam->ScreenPointToRay(Vector3(640, 360, 0));  // the headless screen is 1280 × 720
  ExpectNear(r.direction, {1, 0, 0});
  // The yaw of 90 degrees turns forward from +z to +x, so the near distance of 0.3 shows up in x.
  ExpectNear(r.origin, {0.3f, 1, -10});
}

TEST_F(CameraTest, RayThroughACornerSpansHalfTheFieldOfViewAndTheAspect) {
  Load(R"({"position": [0, 0, 0]})");
  // Half of the 60 degree vertical field of view the camera has when the scene sets none; the
  // tangent is about 0.577.
  float tanHalf = std::tan(glm::radians(30.0f));
  const struct {
    Vector2 pixel;
    Vector2 screen;
    float aspect;
    // The point on the expected ray at depth 1. For the first case x is -0.577 * 16 / 9, about
    // -1.026, and y is -0.577.
    Vector3 ahead;
  } cases[] = {
      {{0, 0}, {1280, 720}, 0, {-tanHalf * 16 / 9, -tanHalf, 1}},     // bottom-left, aspect from the screen
      {{800, 600}, {800, 600}, 0, {tanHalf * 4 / 3, tanHalf, 1}},      // top-right
      {{0, 600}, {800, 600}, 2, {-tanHalf * 2, tanHalf, 1}},           // the camera's own aspect wins
  };
  for (const auto& c : cases) {
    cam->aspect = c.aspect;
    Ray r = cam->ScreenPointToRay(c.pixel, c.screen);
    ExpectNear(r.direction, glm::normalize(c.ahead));
    // Since ahead has depth 1, scaling it by the near distance gives the point where the ray
    // crosses the near plane.
    ExpectNear(r.origin, c.ahead * cam->nearClipPlane);
  }
}

TEST_F(CameraTest, WorldToScreenPointUndoesTheRay) {
  Load(R"({"position": [3, 2, -5], "rotation": [20, -35, 0]})", R"({"fieldOfView": 45})");
  // The calls below pass no screen size, so they depend on this one; it makes (512, 384) the
  // centre.
  t.engine().Get<RenderService>()->SetScreenSize(1024, 768);
  for (Vector2 px : {Vector2(512, 384), Vector2(10, 700), Vector2(1000, 20)}) {
    Ray r = cam->ScreenPointToRay(Vector3(px, 0));
    Vector3 p = r.GetPoint(7.5f);
    Vector3 back = cam->WorldToScreenPoint(p);
    EXPECT_NEAR(back.x, px.x, 1e-2);
    EXPECT_NEAR(back.y, px.y, 1e-2);
    // z is the depth along forward, not the distance along the ray.
    EXPECT_NEAR(back.z, glm::dot(p - cam->transform()->position(), cam->transform()->forward()), 1e-3);
  }
  // A point one unit behind the camera has a negative depth, which is how callers can tell it from
  // one in front.
  EXPECT_LT(cam->WorldToScreenPoint(cam->transform()->position() - cam->transform()->forward()).z, 0);
}

TEST(CameraMain, IsTheFirstEnabledCameraTaggedMainCameraOnAnActiveObject) {
  TestEngine t;
  ASSERT_TRUE(t.Load(R"({"objects": [
      {"name": "Other", "components": [{"type": "Camera"}]},
      {"name": "Off", "tag": "MainCamera", "active": false, "components": [{"type": "Camera"}]},
      {"name": "Disabled", "tag": "MainCamera", "components": [{"type": "Camera", "enabled": false}]},
      {"name": "A", "tag": "MainCamera", "components": [{"type": "Camera"}]},
      {"name": "B", "tag": "MainCamera", "components": [{"type": "Camera"}]}]})"));
  // The four candidates before B fall out in turn: no tag, inactive object, disabled component,
  // and then A fits.
  EXPECT_EQ(Camera::main(), t.Get<Camera>("/A"));
  t.Find("/A")->SetActive(false);
  EXPECT_EQ(Camera::main(), t.Get<Camera>("/B"));
  t.Get<Camera>("/Disabled")->SetEnabled(true);  // enabled later than B, so after it
  EXPECT_EQ(Camera::main(), t.Get<Camera>("/B"));
  t.world().Destroy(t.Find("/B"));
  // A frame is run after the destroy before the main camera is asked for again.
  t.Frame();
  EXPECT_EQ(Camera::main(), t.Get<Camera>("/Disabled"));
  t.world().Destroy(t.Find("/Disabled"));
  t.Frame();
  EXPECT_EQ(Camera::main(), nullptr);
}

}  // namespace
}  // namespace hb
