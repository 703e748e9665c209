// The loading screen's progress bar, drawn without a window: ImGui builds
// its draw lists on the CPU.
#include <gtest/gtest.h>

#include <imgui.h>

#include <optional>

#include "app/HostOverlays.h"
#include "support/HeadlessUi.h"

namespace hb {
namespace {

// The horizontal extent of the vertices of `color`, if any.
std::optional<std::pair<float, float>> Extent(const ImDrawList& list, ImU32 color) {
  std::optional<std::pair<float, float>> out;
  for (const ImDrawVert& v : list.VtxBuffer) {
    if (v.col != color) continue;
    if (!out) out = {v.pos.x, v.pos.x};
    out->first = std::min(out->first, v.pos.x);
    out->second = std::max(out->second, v.pos.x);
  }
  return out;
}

TEST(LoadingScreen, BarFillsAsFarAsTheWaitHasGone) {
  test::HeadlessUi ui;
  ImGuiIO& io = ui.io();

  struct Case {
    double progress;
    std::optional<float> filled;  // of the bar's 640 units, from x = 320
  };
  const Case cases[] = {{-1, std::nullopt}, {0.4, 256.0f}, {1, 640.0f}, {1.7, 640.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.progress);
    io.DeltaTime = 1.0f / 60;
    ImGui::NewFrame();
    ImDrawList& list = *ImGui::GetBackgroundDrawList();
    HostOverlays::DrawLoading(list, io.Fonts->Fonts[0], {1280, 720}, c.progress);
    auto bar = Extent(list, HostOverlays::kProgressColor);
    ASSERT_EQ(bar.has_value(), c.filled.has_value());
    if (bar) {
      EXPECT_NEAR(bar->first, 320, 1);  // within the anti-aliased edge
      EXPECT_NEAR(bar->second - bar->first, *c.filled, 1.5f);
    }
    ImGui::Render();
  }
}

}  // namespace
}  // namespace hb
