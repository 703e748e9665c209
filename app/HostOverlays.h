// What the platform puts over the game: the full-screen ad with its close
// button (a rewarded ad counts down and can be closed early, without the
// reward), the alert box, and the loading screen. While the ad or the alert
// is up the game gets no input.
#pragma once

#include "engine/core/Math.h"

struct ImDrawList;
struct ImFont;

namespace hb {

class Engine;

class HostOverlays {
 public:
  // Is something modal on screen?
  static bool Blocking(Engine& engine);
  // The back key while a modal is up: the alert goes, else the ad closes.
  static void Back(Engine& engine);

  // ImGui windows for the ad and the alert; call between NewFrame and Render.
  static void Draw(Engine& engine, Vector2 screen, ImFont* big);
  // The loading screen; with `progress` in 0..1 (a wait that knows how long
  // it may last), a bar filled that far. Below 0: no bar.
  static void DrawLoading(ImDrawList& list, ImFont* big, Vector2 screen, double progress = -1);
  static constexpr unsigned kProgressColor = 0xFF5AC8F0;  // IM_COL32(240, 200, 90, 255)
};

}  // namespace hb
