/*
 * Fills the menu's coin label once and hides the promotion icons every frame; without a menu the
 * label step is skipped.
 */
#include "character/Jugar.h"

#include <string>

#include "engine/core/TypeBuilder.h"
#include "engine/prefs/PlayerPrefs.h"
#include "foundation/PrefKeys.h"
#include "engine/ui/Text.h"
#include "frontend/SharedContent.h"
#include "services/CrossPromoClientController.h"

namespace hb {

void Jugar::Start() {
  SharedContent* menu = SharedContent::instance.get();
  if (!menu) return;
  if (Text* coins = menu->coins.get()) coins->text = std::to_string(PlayerPrefs::GetInt(keys::kPlayerCash, 0));
}

// Repeated each frame, so icons shown later disappear again.
void Jugar::Update() { CrossPromoClientController::Instance()->HideIcons(); }

HB_REGISTER(Jugar) {}

}  // namespace hb
