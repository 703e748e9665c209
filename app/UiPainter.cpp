#include "app/UiPainter.h"

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>

#include <imgui.h>

#include "app/TextureCache.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/input/InputService.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/GUI.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiLayout.h"

namespace hb {

namespace {

// Latin with its supplement, punctuation (the ellipsis, dashes, quotes) and the euro sign.
constexpr ImWchar kGlyphs[] = {0x0020, 0x00FF, 0x0100, 0x017F, 0x2010, 0x2027, 0x20AC, 0x20AC, 0};

// The game's own font ships with its content (tools/fonts/make-game-font.py);
// a system font stands in for a content folder without it.
constexpr const char* kContentFont = "fonts/DejaVuSans.ttf";
constexpr std::array<const char*, 3> kSystemFonts = {
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
    "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf",
    "/usr/share/fonts/truetype/freefont/FreeSans.ttf",
};

// Channels outside 0 to 1 are clamped by ImGui's conversion.
ImU32 ToImColor(const Color& c, float alphaScale = 1) {
  return ImGui::ColorConvertFloat4ToU32(ImVec4(c.r, c.g, c.b, c.a * alphaScale));
}

// The GL name travels as the value of the ID, which is how ImGui's OpenGL backends read it. It is
// not an address.
ImTextureID TexId(unsigned gl) { return reinterpret_cast<ImTextureID>(static_cast<intptr_t>(gl)); }

// Advances over one UTF-8 character, so a glyph wider than the box still moves on.
const char* NextChar(const char* s, const char* end) {
  // Needs s < end. Bytes of the form 10xxxxxx continue a character, so the euro sign (E2 82 AC) is
  // passed in one call.
  ++s;
  while (s < end && (static_cast<unsigned char>(*s) & 0xC0) == 0x80) ++s;
  return s;
}

// One line of wrapped text from `s`: its end, and where the next line starts.
// The wrap search stops at a line break: the font's own search runs on past
// one, and the rest would be drawn over the next line.
const char* LineEnd(ImFont* font, float scale, const char* s, const char* end, float width, const char** next) {
  const char* stop = static_cast<const char*>(std::memchr(s, '\n', static_cast<size_t>(end - s)));
  if (!stop) stop = end;
  const char* e = width > 0 ? font->CalcWordWrapPositionA(scale, s, stop, width) : stop;
  if (e == s && e < stop) e = NextChar(s, stop);
  const char* n = e;
  if (n < stop)
    while (n < stop && (*n == ' ' || *n == '\t')) ++n;
  if (n == stop && n < end) ++n;  // past the line break
  *next = n;
  return e;
}

}  // namespace

float UiPainter::minimumTextSize_ = 0;

void UiPainter::LoadFonts(const std::string& contentDir) {
  ImGuiIO& io = ImGui::GetIO();
  std::vector<std::string> paths;
  if (!contentDir.empty()) paths.push_back((std::filesystem::path(contentDir) / kContentFont).string());
  paths.insert(paths.end(), kSystemFonts.begin(), kSystemFonts.end());
  for (const std::string& path : paths) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) continue;
    // The host's own windows use the first font; game text the larger one.
    if (!io.Fonts->AddFontFromFileTTF(path.c_str(), 20, nullptr, kGlyphs)) continue;
    font_ = io.Fonts->AddFontFromFileTTF(path.c_str(), 48, nullptr, kGlyphs);
    if (font_) {
      fontPath_ = path;
      return;
    }
  }
  font_ = io.Fonts->AddFontDefault();  // no font at all: the built-in one, scaled
}

// Goes over the text twice: first to count lines, which fixes the top of the block, then to draw
// them. Both passes must call LineEnd with the same arguments or the block is misplaced. Nothing
// is clipped, so text taller than its box runs out of it.
void UiPainter::DrawText(ImDrawList& list, ImFont* font, float px, const char* text, float x, float y, float w,
                         float h, int alignment, unsigned color) {
  if (!font || !text || !*text || px < 1) return;
  const char* end = text + std::strlen(text);
  // Wrapping wants a factor and not a size: 24 px text from a 48 px font gives 0.5.
  const float scale = px / font->FontSize;
  int lines = 0;
  for (const char *s = text, *next = nullptr; s < end; s = next) {
    LineEnd(font, scale, s, end, w, &next);
    ++lines;
  }
  // Alignment counts 0 to 8 row by row from the top left: 5 is row 1, column 2, the middle right.
  const int row = alignment / 3, col = alignment % 3;
  const float total = static_cast<float>(lines) * px;
  // Two lines of 20 px in a box 100 high start 30 below its top when centred and 60 below when at
  // the bottom.
  float ly = row == 0 ? y : row == 1 ? y + (h - total) * 0.5f : y + h - total;
  for (const char *s = text, *next = nullptr; s < end; s = next, ly += px) {
    const char* e = LineEnd(font, scale, s, end, w, &next);
    float lw = font->CalcTextSizeA(px, FLT_MAX, 0, s, e).x;
    float lx = col == 0 ? x : col == 1 ? x + (w - lw) * 0.5f : x + w - lw;
    // Whole pixels keep the glyphs sharp. `ly` itself stays unrounded, so the rounding does not
    // add up over many lines.
    list.AddText(font, px, ImVec2(std::round(lx), std::round(ly)), color, s, e);
  }
}

void UiPainter::PaintImage(ImDrawList& list, const Image& image, const UiDrawItem& item, float screenH) {
  UiRect r = item.rect.FlippedY(screenH);
  if (r.width <= 0 || r.height <= 0 || image.color.a <= 0) return;
  const auto& sprite = image.activeSprite();
  unsigned tex = sprite ? textures_.Get(sprite->texture) : 0;

  // Sprite rectangles count rows from the bottom of the picture; GL rows
  // start at its top.
  ImVec2 uv0(0, 0), uv1(1, 1);
  if (tex && sprite->rect.z > 0 && sprite->rect.w > 0) {
    float tw = static_cast<float>(sprite->texture->width), th = static_cast<float>(sprite->texture->height);
    uv0 = ImVec2(sprite->rect.x / tw, 1 - (sprite->rect.y + sprite->rect.w) / th);
    uv1 = ImVec2((sprite->rect.x + sprite->rect.z) / tw, 1 - sprite->rect.y / th);
  }
  if (image.preserveAspect && sprite && sprite->rect.z > 0 && sprite->rect.w > 0) {
    float aspect = sprite->rect.z / sprite->rect.w;
    if (r.width / r.height > aspect) {
      float w = r.height * aspect;
      r.x += (r.width - w) * 0.5f;
      r.width = w;
    } else {
      float h = r.width / aspect;
      r.y += (r.height - h) * 0.5f;
      r.height = h;
    }
  }

  const ImU32 col = ToImColor(image.color);
  const float f = image.fillAmount();
  if (f <= 0) return;
  ImVec2 p0(r.x, r.y), p1(r.x + r.width, r.y + r.height);
  if (f < 1 && image.fillMethod != FillMethod::Radial360) {
    if (image.fillMethod == FillMethod::Horizontal) {
      float cut = r.width * f;
      float du = (uv1.x - uv0.x) * f;
      if (image.fillOrigin == 0) {
        p1.x = p0.x + cut;
        uv1.x = uv0.x + du;
      } else {
        p0.x = p1.x - cut;
        uv0.x = uv1.x - du;
      }
    } else {
      float cut = r.height * f;
      float dv = (uv1.y - uv0.y) * f;
      if (image.fillOrigin == 0) {  // from the bottom: the lower part of the box
        p0.y = p1.y - cut;
        uv0.y = uv1.y - dv;
      } else {
        p1.y = p0.y + cut;
        uv1.y = uv0.y + dv;
      }
    }
  }
  if (f >= 1 || image.fillMethod != FillMethod::Radial360) {
    // A widget turned about z (a HUD arrow): the picture turns round its centre.
    const float turn = item.object ? item.object->transform()->eulerAngles().z : 0;
    if (tex && f >= 1 && std::fabs(turn) > 0.01f) {
      const ImVec2 c((p0.x + p1.x) * 0.5f, (p0.y + p1.y) * 0.5f);
      const float a = -turn * math::kDeg2Rad;  // counter-clockwise on a y-down screen
      const float cs = std::cos(a), sn = std::sin(a);
      auto at = [&](float x, float y) {
        float dx = x - c.x, dy = y - c.y;
        return ImVec2(c.x + dx * cs - dy * sn, c.y + dx * sn + dy * cs);
      };
      list.AddImageQuad(TexId(tex), at(p0.x, p0.y), at(p1.x, p0.y), at(p1.x, p1.y), at(p0.x, p1.y), uv0,
                        ImVec2(uv1.x, uv0.y), uv1, ImVec2(uv0.x, uv1.y), col);
      return;
    }
    if (tex)
      list.AddImage(TexId(tex), p0, p1, uv0, uv1, col);
    else
      list.AddRectFilled(p0, p1, col);
    return;
  }

  // Radial: a fan from the centre, clockwise from the top (or the origin's side).
  const ImVec2 c((p0.x + p1.x) * 0.5f, (p0.y + p1.y) * 0.5f);
  const float hw = r.width * 0.5f, hh = r.height * 0.5f;
  const float start = static_cast<float>(image.fillOrigin & 3) * 1.5707964f;
  const float sweep = f * 6.2831855f;
  const float corner = std::atan2(hw, hh);
  const std::array<float, 4> corners = {corner, 3.1415927f - corner, 3.1415927f + corner, 6.2831855f - corner};
  constexpr int kSteps = 48;
  const ImVec2 white = ImGui::GetFontTexUvWhitePixel();
  auto vertex = [&](float a) {
    float dx = std::sin(a), dy = -std::cos(a);
    float t = std::min(std::fabs(dx) > 1e-6f ? hw / std::fabs(dx) : FLT_MAX,
                       std::fabs(dy) > 1e-6f ? hh / std::fabs(dy) : FLT_MAX);
    ImVec2 p(c.x + dx * t, c.y + dy * t);
    ImVec2 uv = tex ? ImVec2(uv0.x + (p.x - p0.x) / r.width * (uv1.x - uv0.x),
                             uv0.y + (p.y - p0.y) / r.height * (uv1.y - uv0.y))
                    : white;
    list.PrimWriteVtx(p, uv, col);
  };
  // Angles along the sweep, with the box's corners where the sweep passes them.
  std::array<float, kSteps + 8> angles{};
  int n = 0;
  for (int i = 0; i <= kSteps; ++i) {
    float a = sweep * static_cast<float>(i) / kSteps;
    if (i > 0)
      for (float k : corners) {
        float rel = std::fmod(k - start + 12.566371f, 6.2831855f);
        float prev = sweep * static_cast<float>(i - 1) / kSteps;
        if (rel > prev && rel < a) angles[static_cast<size_t>(n++)] = rel;
      }
    angles[static_cast<size_t>(n++)] = a;
  }
  if (tex) list.PushTextureID(TexId(tex));
  list.PrimReserve((n - 1) * 3, n + 1);
  const auto base = static_cast<ImDrawIdx>(list._VtxCurrentIdx);
  ImVec2 centreUv = tex ? ImVec2((uv0.x + uv1.x) * 0.5f, (uv0.y + uv1.y) * 0.5f) : white;
  list.PrimWriteVtx(c, centreUv, col);
  for (int i = 0; i < n; ++i) vertex(start + angles[static_cast<size_t>(i)]);
  for (int i = 0; i + 1 < n; ++i) {
    list.PrimWriteIdx(base);
    list.PrimWriteIdx(static_cast<ImDrawIdx>(base + 1 + i));
    list.PrimWriteIdx(static_cast<ImDrawIdx>(base + 2 + i));
  }
  if (tex) list.PopTextureID();
}

void UiPainter::PaintText(ImDrawList& list, const Text& text, const UiDrawItem& item, float screenH) {
  UiRect r = item.rect.FlippedY(screenH);
  DrawText(list, font_, std::max(minimumTextSize_, static_cast<float>(text.fontSize) * item.scale), text.text.c_str(), r.x, r.y, r.width,
           r.height, static_cast<int>(text.alignment), ToImColor(text.color));
}

void UiPainter::PaintWidget(Engine& engine, ImDrawList& list, const UiDrawItem& item, float screenH) {
  const UiRect r = item.rect.FlippedY(screenH);
  const ImVec2 p0(r.x, r.y), p1(r.x + r.width, r.y + r.height);
  const auto* selectable = static_cast<const Selectable*>(item.widget);
  const bool bare = !item.object->GetComponent<Graphic>();
  const float rounding = 4 * item.scale;

  switch (item.kind) {
    case UiDrawItem::Kind::Button: {
      if (bare) {
        list.AddRectFilled(p0, p1, IM_COL32(235, 235, 235, 255), rounding);
        list.AddRect(p0, p1, IM_COL32(120, 120, 120, 255), rounding, 0, std::max(1.0f, item.scale));
      }
      // Held down under a pointer: darker, as a pressed key looks.
      bool pressed = false;
      for (GameObject* h : pressed_) pressed = pressed || h == item.object;
      if (pressed && selectable->IsInteractable()) list.AddRectFilled(p0, p1, IM_COL32(0, 0, 0, 50), rounding);
      break;
    }
    case UiDrawItem::Kind::InputField: {
      if (bare) {
        list.AddRectFilled(p0, p1, IM_COL32(255, 255, 255, 255), rounding);
        list.AddRect(p0, p1, IM_COL32(140, 140, 140, 255), rounding, 0, std::max(1.0f, item.scale));
      }
      const auto* field = static_cast<const InputField*>(item.widget);
      auto* events = engine.Get<EventSystem>();
      if (!events || events->focusedField() != field) break;
      list.AddRect(p0, p1, IM_COL32(60, 130, 230, 255), rounding, 0, std::max(2.0f, 2 * item.scale));
      // The caret after the last character, blinking twice a second.
      if (std::fmod(blink_, 1.0) > 0.5) break;
      const Text* shown = field->textComponent.get();
      if (!shown || !font_) break;
      auto tr = UiLayout::ScreenRect(shown->gameObject(), events->screenSize());
      if (!tr) break;
      UiRect t = tr->FlippedY(screenH);
      float px = std::max(minimumTextSize_, static_cast<float>(shown->fontSize) * item.scale);
      float w = field->text().empty() ? 0 : font_->CalcTextSizeA(px, FLT_MAX, 0, shown->text.c_str()).x;
      int col = static_cast<int>(shown->alignment) % 3;
      float x = col == 0 ? t.x + w : col == 1 ? t.x + (t.width + w) * 0.5f : t.x + t.width;
      float cy = t.y + t.height * 0.5f;
      list.AddLine(ImVec2(x + 1, cy - px * 0.5f), ImVec2(x + 1, cy + px * 0.5f), ToImColor(shown->color),
                   std::max(1.0f, item.scale));
      break;
    }
    case UiDrawItem::Kind::Slider: {
      const auto* slider = static_cast<const Slider*>(item.widget);
      if (!bare || slider->fillRect.get() || slider->handleRect.get()) break;
      float t = slider->normalizedValue();
      float cy = (p0.y + p1.y) * 0.5f, th = std::max(2.0f, r.height * 0.25f);
      list.AddRectFilled(ImVec2(p0.x, cy - th * 0.5f), ImVec2(p1.x, cy + th * 0.5f), IM_COL32(200, 200, 200, 255),
                         th * 0.5f);
      float hx = p0.x + r.width * t;
      list.AddRectFilled(ImVec2(p0.x, cy - th * 0.5f), ImVec2(hx, cy + th * 0.5f), IM_COL32(60, 130, 230, 255),
                         th * 0.5f);
      list.AddCircleFilled(ImVec2(hx, cy), std::max(4.0f, r.height * 0.45f), IM_COL32(250, 250, 250, 255));
      list.AddCircle(ImVec2(hx, cy), std::max(4.0f, r.height * 0.45f), IM_COL32(120, 120, 120, 255));
      break;
    }
    default: break;
  }
  if (!selectable->IsInteractable())  // dimmed, as the widget's disabled tint
    list.AddRectFilled(p0, p1, IM_COL32(200, 200, 200, 110), rounding);
}

void UiPainter::Paint(Engine& engine, ImDrawList& list, Vector2 screen) {
  blink_ = engine.time().realtimeSinceStartup;
  // The same list serves the hit tests and the drawing below, so what reacts to a pointer is what
  // this frame shows.
  UiLayout::Collect(engine.world(), screen, items_);

  // What each pointer that is down is holding, for the pressed look.
  pressed_.fill(nullptr);
  if (auto* in = engine.Get<InputService>(); in && !items_.empty()) {
    size_t n = 0;
    // The mouse takes the first place and the touches follow. The bound on n keeps a surplus of
    // touches from writing past pressed_; they simply show no pressed look.
    if (in->GetKey(KeyCode::Mouse0))
      pressed_[n++] = EventSystem::HandlerOf(UiLayout::Raycast(items_, in->mousePosition()));
    for (int i = 0; i < in->touchCount() && n < pressed_.size(); ++i) {
      Touch t = in->GetTouch(i);
      // A touch that has just ended can still be listed, but it no longer holds anything.
      if (t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled)
        pressed_[n++] = EventSystem::HandlerOf(UiLayout::Raycast(items_, t.position));
    }
  }

  // Later items cover earlier ones, so the order of the list is the stacking order.
  for (const UiDrawItem& item : items_) {
    switch (item.kind) {
      case UiDrawItem::Kind::Image: PaintImage(list, *static_cast<const Image*>(item.widget), item, screen.y); break;
      case UiDrawItem::Kind::Text: PaintText(list, *static_cast<const Text*>(item.widget), item, screen.y); break;
      default: PaintWidget(engine, list, item, screen.y); break;
    }
  }
  PaintGuiLabels(engine, list);
}

void UiPainter::PaintGuiLabels(Engine& engine, ImDrawList& list) {
  const GuiService* gui = engine.Get<GuiService>();
  if (!gui || gui->count() == 0) return;
  // Deepest first, so a lower depth lands on top; call order among equals.
  order_.clear();
  // Indices are sorted instead of labels, which leaves the service's own list untouched.
  for (size_t i = 0; i < gui->count(); ++i) order_.push_back(i);
  // Depths 2, 0, 2 give the order 0, 2, 1. A plain sort could swap the two equal ones from frame
  // to frame.
  std::stable_sort(order_.begin(), order_.end(),
                   [gui](size_t a, size_t b) { return gui->labels()[a].depth > gui->labels()[b].depth; });
  for (size_t i : order_) {
    const GUILabel& l = gui->labels()[i];
    // Label rectangles are used as they are, without a flip or a scale: they count from the top
    // left in screen pixels.
    DrawText(list, font_, static_cast<float>(l.style.fontSize), l.text.c_str(), l.rect.x, l.rect.y, l.rect.width,
             l.rect.height, static_cast<int>(l.style.alignment), ToImColor(l.style.textColor));
  }
}

}  // namespace hb
