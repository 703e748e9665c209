/*
 * Polls the SmartFootstepSystem on the same object each frame and copies its findings into two
 * labels, each of which may be unset. Without a system the labels read "False" and empty. Scene
 * changes go through SceneManager, from the R key or from the two registered button methods.
 */
#include "character/DemoUI.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeBuilder.h"

#include "character/SmartFootstepSystem.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/ui/Text.h"

namespace hb {

namespace {
// "textures/ground_grass.png" → "ground_grass"
std::string_view TextureName(std::string_view path) {
  // Without a slash the whole path already is the file name.
  size_t slash = path.find_last_of('/');
  if (slash != std::string_view::npos) path.remove_prefix(slash + 1);
  size_t dot = path.find_last_of('.');
  // Only the last extension goes: "a.b.png" gives "a.b". A leading dot is kept, so ".png" does not
  // shrink to nothing.
  if (dot != std::string_view::npos && dot > 0) path = path.substr(0, dot);
  return path;
}
}  // namespace

// Replaces whatever reference footstepManager held before.
void DemoUI::Start() { footstepManager = GetComponent<SmartFootstepSystem>(); }

std::string DemoUI::OnTerrain() const {
  const SmartFootstepSystem* f = footstepManager.get();
  return f && f->onTerrain ? "True" : "False";
}

std::string DemoUI::CurrentTexture() const {
  const SmartFootstepSystem* f = footstepManager.get();
  if (!f || !f->currentTexture) return {};
  return std::string(TextureName(f->currentTexture->path));
}

void DemoUI::LoadFPS() { SceneManager::LoadScene("FirstPersonDemo"); }
void DemoUI::LoadTPS() { SceneManager::LoadScene("ThirdPersonDemo"); }

void DemoUI::Update() {
  const SmartFootstepSystem* f = footstepManager.get();
  if (Text* t = onTerrain.get()) t->text.assign(f && f->onTerrain ? "True" : "False");
  if (Text* t = currentTexture.get())
    t->text.assign(f && f->currentTexture ? TextureName(f->currentTexture->path) : std::string_view());
  if (Input::GetKeyDown(KeyCode::R)) SceneManager::LoadScene(SceneManager::ActiveSceneName());
}

HB_REGISTER(DemoUI) {
  t.Field("footstepManager", &DemoUI::footstepManager)
      .Field("onTerrain", &DemoUI::onTerrain)
      .Field("currentTexture", &DemoUI::currentTexture);
  t.Method("LoadFPS", &DemoUI::LoadFPS).Method("LoadTPS", &DemoUI::LoadTPS);
}

}  // namespace hb
