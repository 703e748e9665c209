// Registration of the engine/ui module: every type, static field, service,
// scenario step and asset loader it brings.
#include "engine/core/Registry.h"

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace hb {

void InstallUiService(Engine& engine);
void InstallGuiService(Engine& engine);
void AddUiSteps(Registry& r);

void RegisterUi(Registry& r) {
  if (!r.Begin("Ui")) return;
  r.Type<Button>();
  r.Type<Canvas>();
  r.Type<EventTrigger>();
  r.Type<Graphic>();
  r.Type<Image>();
  r.Type<InputField>();
  r.Type<Selectable>();
  r.Type<Slider>();
  r.Type<Text>();
  r.Service(ServiceOrder::kUi, &InstallUiService);
  r.Service(ServiceOrder::kGui, &InstallGuiService);
  AddUiSteps(r);
}

}  // namespace hb
