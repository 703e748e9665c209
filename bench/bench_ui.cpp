// UI per-frame costs on a canvas of 200 buttons (an Image and a Text each).
// Budgets: layout collection the host runs every frame 100 µs; the idle input
// and event-system frame start 1 µs; one full tap 150 µs.
#include <benchmark/benchmark.h>

#include "Budget.h"
#include "engine/input/InputService.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiLayout.h"
#include "support/TestEngine.h"

namespace {
using namespace hb;
// Builds n buttons in rows of 20, 60 units apart, each 50 by 50 with a text child. Anchors and
// pivot at zero make anchoredPosition the button's corner: button 21 lands at (60, 60).
static std::string Scene(int n) {
  std::string kids;
  for (int i = 0; i < n; ++i) {
    if (i) kids += ",";
    kids += R"({"name": "B)" + std::to_string(i) + R"(", "rect": {"anchorMin": [0,0], "anchorMax": [0,0], "pivot": [0,0], "anchoredPosition": [)" +
            std::to_string((i % 20) * 60) + "," + std::to_string((i / 20) * 60) + R"(], "sizeDelta": [50, 50]},
      "components": [{"type": "Image"}, {"type": "Button"}], "children": [{"name": "L", "components": [{"type": "Text"}]}]})";
  }
  return R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [)" + kids + "]}]}";
}
static void BM_Collect200(benchmark::State& st) {
  test::TestEngine t; t.Load(Scene(200));
  // Declared outside the loop, so the vector's storage can be reused from one run to the next.
  std::vector<UiDrawItem> items;
  for (auto _ : st) { UiLayout::Collect(t.world(), {1280, 720}, items); benchmark::DoNotOptimize(items.data()); }
}
BENCHMARK(BM_Collect200);
static void BM_IdleInputAndEvents(benchmark::State& st) {
  // The frame before the loop keeps first-frame work out of the timing.
  test::TestEngine t; t.Load(Scene(200)); t.Frame();
  auto* in = t.engine().Get<InputService>(); auto* es = t.engine().Get<EventSystem>();
  for (auto _ : st) { in->FrameBegin(); es->FrameBegin(); }
}
BENCHMARK(BM_IdleInputAndEvents);
static void BM_TapOn200(benchmark::State& st) {
  test::TestEngine t; t.Load(Scene(200)); t.Frame();
  auto* es = t.engine().Get<EventSystem>();
  // In canvas units (70, 70) lies inside button 21, which spans 60 to 110 both ways. Down and up
  // share pointer 0 and one point, so each run is a complete tap.
  for (auto _ : st) { es->PointerDown(0, {70, 70}); es->PointerUp(0, {70, 70}); }
}
BENCHMARK(BM_TapOn200);

// Limits are in nanoseconds, and the names must match the benchmark functions.
hb::bench::Budget collect("BM_Collect200", 100000);
hb::bench::Budget idle("BM_IdleInputAndEvents", 1000);
hb::bench::Budget tap("BM_TapOn200", 150000);
}  // namespace

HB_BENCH_MAIN()
