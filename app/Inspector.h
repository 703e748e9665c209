// F1 in the windowed game: the scene's hierarchy and, for the object picked
// in it, its transform and the registered fields of each component, read
// live every frame. Numbers and switches can be edited in place; other
// values are shown as they would be written in a scene file.
#pragma once

#include "engine/core/Object.h"

namespace hb {

class Engine;
class GameObject;

class Inspector {
 public:
  void Toggle() { open_ = !open_; }
  void Select(GameObject* go);
  bool open() const { return open_; }
  // Inside an ImGui frame.
  void Draw(Engine& engine);

 private:
  void Tree(GameObject* go);
  void Details(GameObject* go);

  bool open_ = false;
  Ref<GameObject> selected_;
};

}  // namespace hb
