/*
 * Loads a small scene and checks what Collect puts into a RenderFrame: the camera, the renderers
 * to draw and the lights. Collect runs twice into the same frame with active and enabled flags
 * changed in between, so entries left over from the first pass would be noticed.
 */
#include <gtest/gtest.h>

#include "engine/core/Math.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderScene.h"
#include "support/TestEngine.h"

namespace hb {
namespace {

TEST(RenderScene, GathersEnabledRenderersOnActiveObjectsWithTheirWorldMatrices) {
  test::TestEngine t;
  std::string err;
  ASSERT_TRUE(t.Load(R"({"objects": [
      {"name": "Cam", "tag": "MainCamera", "components": [{"type": "Camera"}]},
      {"name": "Sun", "transform": {"rotation": [90, 0, 0]}, "components": [{"type": "Light", "fields": {"type": "Directional", "intensity": 0.8}}]},
      {"name": "Root", "transform": {"position": [10, 0, 0]}, "children": [
        {"name": "Box", "transform": {"position": [0, 2, 0], "scale": [2, 2, 2]}, "layer": 3,
         "components": [{"type": "MeshRenderer", "fields": {"mesh": "cube"}}]}]},
      {"name": "Hidden", "active": false, "components": [{"type": "MeshRenderer", "fields": {"mesh": "cube"}}]},
      {"name": "Off", "components": [{"type": "MeshRenderer", "enabled": false, "fields": {"mesh": "cube"}}]},
      {"name": "NoMesh", "components": [{"type": "MeshRenderer"}]}]})",
                     &err))
      << err;
  RenderFrame frame;
  RenderScene::Collect(t.engine(), frame);
  EXPECT_EQ(frame.camera, t.Get<Camera>("/Cam"));
  // Box alone qualifies: Hidden sits on an inactive object, Off is disabled and NoMesh has nothing
  // to draw.
  ASSERT_EQ(frame.items.size(), 1u);
  const RenderItem& box = frame.items[0];
  EXPECT_EQ(box.renderer, t.Get<MeshRenderer>("/Root/Box"));
  EXPECT_EQ(box.layer, 3);
  EXPECT_EQ(box.mesh->triangleCount(), 12u);
  // The corner at 0.5 is scaled by 2 to 1, then moved by Box's (0, 2, 0) and Root's (10, 0, 0),
  // giving (11, 3, 1).
  Vector4 corner = box.world * Vector4(0.5f, 0.5f, 0.5f, 1);
  EXPECT_NEAR(glm::length(Vector3(corner) - Vector3(11, 3, 1)), 0, 1e-5);
  ASSERT_EQ(frame.lights.size(), 1u);
  EXPECT_NEAR(glm::length(frame.lights[0].direction - Vector3(0, -1, 0)), 0, 1e-5);  // pitched down

  // This removes Box through its parent; Box's own flag stays set.
  t.Find("/Root")->SetActive(false);
  t.Find("/Hidden")->SetActive(true);
  t.Get<MeshRenderer>("/Off")->SetEnabled(true);
  RenderScene::Collect(t.engine(), frame);
  ASSERT_EQ(frame.items.size(), 2u);
  EXPECT_EQ(frame.items[0].renderer, t.Get<MeshRenderer>("/Hidden"));
  EXPECT_EQ(frame.items[1].renderer, t.Get<MeshRenderer>("/Off"));
}

}  // namespace
}  // namespace hb
