#include "frontend/Jugar.h"

#include <string>

#include "engine/core/TypeBuilder.h"
#include "engine/ui/Text.h"
#include "foundation/Progress.h"
#include "frontend/SharedContent.h"
#include "services/CrossPromoClientController.h"

namespace hb {

void Jugar::Start() {
  SharedContent* menu = SharedContent::instance.get();
  if (!menu) return;
  if (Text* coins = menu->coins.get()) coins->text = std::to_string(Progress::PlayerCash());
}

void Jugar::Update() { CrossPromoClientController::Instance()->HideIcons(); }

HB_REGISTER(Jugar) {}

}  // namespace hb
