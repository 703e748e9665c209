// Draws the canvases' widgets with Dear ImGui's draw lists, back to front as
// UiLayout lists them: images (sprite, tint, fill), texts, and a default look
// for buttons, input fields and sliders that have no graphic of their own.
// Presses do not go through ImGui: the engine's event system gets them from
// the input service, as it does in scenarios.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/core/Fwd.h"
#include "engine/core/Math.h"
#include "engine/ui/UiDrawItem.h"

struct ImDrawList;
struct ImFont;

namespace hb {

class Engine;
class GameObject;
class Image;
class Text;
class TextureCache;

class UiPainter {
 public:
  explicit UiPainter(TextureCache& textures) : textures_(textures) {}

  // Adds the game's font to ImGui's atlas, from the content folder's fonts/
  // (or, without it, the system's); call before the atlas is built.
  void LoadFonts(const std::string& contentDir = {});
  ImFont* font() const { return font_; }
  // The font file in use; empty for the built-in one.
  const std::string& fontPath() const { return fontPath_; }

  // No canvas text is drawn smaller than this (window units); a phone's
  // host asks for it, where the canvas scales the UI down.
  static void SetMinimumTextSize(float size) { minimumTextSize_ = size; }

  // `screen` is the window size in the units of mouse events.
  void Paint(Engine& engine, ImDrawList& list, Vector2 screen);

  // Text laid out in a rectangle (top-left origin), as Paint draws it.
  static void DrawText(ImDrawList& list, ImFont* font, float pixelSize, const char* text, float x, float y,
                       float width, float height, int alignment, unsigned color);

 private:
  void PaintImage(ImDrawList& list, const Image& image, const UiDrawItem& item, float screenHeight);
  void PaintText(ImDrawList& list, const Text& text, const UiDrawItem& item, float screenHeight);
  void PaintWidget(Engine& engine, ImDrawList& list, const UiDrawItem& item, float screenHeight);
  void PaintGuiLabels(Engine& engine, ImDrawList& list);

  TextureCache& textures_;
  ImFont* font_ = nullptr;
  std::string fontPath_;
  static float minimumTextSize_;
  std::vector<UiDrawItem> items_;
  std::vector<size_t> order_;  // GUI labels by depth
  std::array<GameObject*, 11> pressed_{};  // mouse and touches
  double blink_ = 0;
};

}  // namespace hb
