// Wrapped text: every line of a label is drawn once, on its own row, however
// line breaks and wrapping mix.
#include <gtest/gtest.h>
#include <imgui.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "app/UiPainter.h"
#include "support/HeadlessUi.h"

namespace hb {
namespace {

// Glyphs drawn on each row of a label placed at y with rows px apart.
std::vector<int> GlyphsPerRow(const char* text, float width) {
  test::HeadlessUi ui;
  ImGui::NewFrame();
  ImFont* font = ImGui::GetFont();
  const float px = font->FontSize;
  const float advance = font->CalcTextSizeA(px, FLT_MAX, 0, "b").x;
  ImDrawList list(ImGui::GetDrawListSharedData());
  list._ResetForNewFrame();
  list.PushClipRectFullScreen();
  list.PushTextureID(ui.io().Fonts->TexID);
  const float y = 100;
  UiPainter::DrawText(list, font, px, text, 10, y, width * advance, 10 * px, 0, 0xffffffff);
  std::map<int, int> rows;
  for (int v = 0; v + 3 < list.VtxBuffer.Size; v += 4) {
    float top = list.VtxBuffer[v].pos.y;
    for (int k = 1; k < 4; ++k) top = std::fmin(top, list.VtxBuffer[v + k].pos.y);
    ++rows[static_cast<int>(std::floor((top - y) / px))];
  }
  ImGui::EndFrame();
  std::vector<int> out;
  for (int r = 0; !rows.empty() && r <= rows.rbegin()->first; ++r) out.push_back(rows.count(r) ? rows[r] : 0);
  return out;
}

TEST(UiPainterText, EveryLineHasARowOfItsOwn) {
  struct Case {
    const char* text;
    float widthInGlyphs;
    std::vector<int> rows;
  } cases[] = {
      {"bb cc dd", 0, {6}},                   // no box width: one line
      {"bb cc dd", 5.5f, {4, 2}},             // wrapped at a space
      {"a\nbb cc dd", 5.5f, {1, 4, 2}},       // wrapped after a line break
      {"a\n\nbb", 10, {1, 0, 2}},             // an empty line keeps its row
      {"bb cc   \ndd", 10, {4, 2}},           // spaces before a break make no row
      {"abcdefgh", 3.5f, {3, 3, 2}},          // a word wider than the box breaks
  };
  for (const Case& c : cases) EXPECT_EQ(GlyphsPerRow(c.text, c.widthInGlyphs), c.rows) << c.text;
}

}  // namespace
}  // namespace hb
