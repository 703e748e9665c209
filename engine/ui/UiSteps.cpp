// Scenario steps that work the UI the way a player would.
#include "engine/core/FieldCodec.h"
#include "engine/core/Registry.h"
#include "engine/core/GameObject.h"
#include "engine/core/ScenarioSteps.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"

namespace hb {

// Presses at once and runs no frame: the script's next `frames` step moves
// time on, so "click, then expect" sees exactly what the click did.
static bool ClickStep(ScenarioContext& ctx, const ScenarioArgs& args, std::string& error) {
  GameObject* go = ctx.FindObject(args[0], error);
  if (!go) return false;
  Button* b = go->GetComponent<Button>();
  if (!b) return error = "expected a Button at " + args[0] + ", found none", false;
  if (!go->activeInHierarchy()) return error = "the Button at " + args[0] + " is not active in the hierarchy", false;
  if (!b->enabled()) return error = "the Button at " + args[0] + " is disabled", false;
  if (!b->interactable) return error = "the Button at " + args[0] + " is not interactable", false;
  b->Press();
  return true;
}

// Sets the whole text as typed and confirmed: value-changed, then end-edit.
static bool TypeStep(ScenarioContext& ctx, const ScenarioArgs& args, std::string& error) {
  GameObject* go = ctx.FindObject(args[0], error);
  if (!go) return false;
  InputField* f = go->GetComponent<InputField>();
  if (!f) return error = "expected an InputField at " + args[0] + ", found none", false;
  if (!go->activeInHierarchy())
    return error = "the InputField at " + args[0] + " is not active in the hierarchy", false;
  if (!f->IsInteractable()) return error = "the InputField at " + args[0] + " is not interactable", false;
  f->SetText(args[1]);
  f->EndEdit();
  return true;
}

void AddUiSteps(Registry& r) {
  r.Step("click", "PATH", &ClickStep);
  r.Step("type", "PATH TEXT", &TypeStep);
}

}  // namespace hb
