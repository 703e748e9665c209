// Immediate-mode screen labels for components' OnGUI: each call draws for
// the frame it is made in. Rectangles are screen pixels with the origin at
// the top left; a lower depth draws on top.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/FrameHooks.h"
#include "engine/core/Fwd.h"
#include "engine/core/Math.h"
#include "engine/ui/Text.h"

namespace hb {

template <class T>
class TypeBuilder;

struct GUIRect {
  float x = 0, y = 0, width = 0, height = 0;
  static void Reflect(TypeBuilder<GUIRect>& t);
};

struct GUIStyle {
  int fontSize = 14;  // pixels
  Color textColor{1, 1, 1, 1};
  TextAnchor alignment = TextAnchor::UpperLeft;
  static void Reflect(TypeBuilder<GUIStyle>& t);
};

struct GUILabel {
  GUIRect rect;
  std::string text;
  GUIStyle style;
  int depth = 0;
};

class GUI {
 public:
  static void Label(const GUIRect& rect, std::string_view text, const GUIStyle& style = {});
  static int depth();
  static void SetDepth(int depth);
};

// Holds the labels of the running frame; hosts paint them over the canvases.
class GuiService : public FrameHooks {
 public:
  static GuiService* Of(Engine& engine);  // null in an engine without one

  void Add(const GUIRect& rect, std::string_view text, const GUIStyle& style);
  // This frame's labels, in call order (entries past count() are spare).
  const GUILabel* labels() const { return labels_.data(); }
  size_t count() const { return count_; }
  int depth = 0;

  void FrameBegin() override { count_ = 0; }

 private:
  std::vector<GUILabel> labels_;  // reused frame after frame
  size_t count_ = 0;
};

}  // namespace hb
