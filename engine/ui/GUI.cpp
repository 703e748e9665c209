#include "engine/ui/GUI.h"

#include "engine/core/RunningEngine.h"
#include "engine/core/TypeBuilder.h"

namespace hb {

void InstallGuiService(Engine& engine) { engine.Provide(std::make_shared<GuiService>()); }

void GUIRect::Reflect(TypeBuilder<GUIRect>& t) {
  t.Field("x", &GUIRect::x).Field("y", &GUIRect::y).Field("width", &GUIRect::width).Field("height", &GUIRect::height);
}

void GUIStyle::Reflect(TypeBuilder<GUIStyle>& t) {
  t.Field("fontSize", &GUIStyle::fontSize).Field("textColor", &GUIStyle::textColor).Field("alignment", &GUIStyle::alignment);
}

GuiService* GuiService::Of(Engine& engine) { return engine.Get<GuiService>(); }

void GuiService::Add(const GUIRect& rect, std::string_view text, const GUIStyle& style) {
  // Entries past count_ are spares from earlier frames: with 3 stored and count_ at 3 a fourth
  // label grows the vector, with count_ at 1 the second entry is overwritten.
  if (count_ == labels_.size()) labels_.emplace_back();
  GUILabel& l = labels_[count_++];
  l.rect = rect;
  l.text.assign(text);  // the old entry's capacity is kept
  l.style = style;
  l.depth = depth;
}

void GUI::Label(const GUIRect& rect, std::string_view text, const GUIStyle& style) {
  if (GuiService* g = RunningService<GuiService>()) g->Add(rect, text, style);
}

int GUI::depth() {
  GuiService* g = RunningService<GuiService>();
  return g ? g->depth : 0;
}

void GUI::SetDepth(int d) {
  if (GuiService* g = RunningService<GuiService>()) g->depth = d;
}

}  // namespace hb
