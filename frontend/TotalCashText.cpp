/*
 * Polls the stored total each frame but rewrites the label only when the number changed or the
 * component was just enabled.
 */
#include "frontend/TotalCashText.h"

#include "engine/core/TypeBuilder.h"
#include "engine/ui/Text.h"
#include "foundation/PlayerPrefz.h"

namespace hb {

void TotalCashText::OnEnable() {
  fresh_ = false;
  Refresh();
}

void TotalCashText::Update() { Refresh(); }

void TotalCashText::Refresh() {
  int total = PlayerPrefz::GetTotalCash();
  if (fresh_ && total == shown_) return;
  Text* t = label.get();
  if (!t) return;
  // Recorded only once a label exists; until then every frame tries again.
  shown_ = total;
  fresh_ = true;
  std::string text = format;
  size_t at = text.find("{##}");
  // Without the placeholder the number replaces the whole format.
  if (at == std::string::npos) text = std::to_string(total);
  else text.replace(at, 4, std::to_string(total));
  t->text = std::move(text);
}

HB_REGISTER(TotalCashText) { t.Field("label", &TotalCashText::label).Field("format", &TotalCashText::format); }

}  // namespace hb
