// The inspector over the shipped mission scene, drawn into an ImGui frame
// with no window behind it: every object and every field of every component
// can be shown without a fault.
#include <gtest/gtest.h>
#include <imgui.h>

#include <fstream>
#include <functional>
#include <sstream>

#include "app/Inspector.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "support/HeadlessUi.h"
#include "support/TestEngine.h"

namespace hb {
namespace {

TEST(Inspector, ShowsEveryObjectOfTheMissionScene) {
  std::ifstream in(std::string(HB_CONTENT_DIR) + "/scenes/GamePlay.json");
  std::stringstream ss;
  ss << in.rdbuf();
  test::TestEngine t;
  std::string err;
  ASSERT_TRUE(t.Load(ss.str(), &err)) << err;
  t.Frame();

  test::HeadlessUi ui;
  ImGuiIO& io = ui.io();

  Inspector inspector;
  inspector.Toggle();
  int shown = 0;
  std::function<void(GameObject*)> each = [&](GameObject* go) {
    inspector.Select(go);
    io.DeltaTime = 1.0f / 60;
    ImGui::NewFrame();
    inspector.Draw(t.engine());
    ImGui::Render();
    ++shown;
    for (Transform* c : go->transform()->children()) each(c->gameObject());
  };
  for (GameObject* root : t.world().roots()) each(root);
  EXPECT_GT(shown, 500);
  EXPECT_TRUE(inspector.open());
}

}  // namespace
}  // namespace hb
