// Where UI objects are on screen. Each object's rectangle follows from its
// parent's through the anchor model of RectTransform, starting at the root
// canvas (the whole screen, in canvas units); the object's Transform scale
// (x, y) scales it about its pivot, children included. Rotation is ignored.
//
// Draw order: canvases by `sortingOrder` (ties: scene order), inside a canvas
// parents before children and earlier siblings before later ones; within an
// object, its components in order. Later items are on top.
#pragma once

#include <optional>
#include <vector>

#include "engine/core/Fwd.h"
#include "engine/core/Math.h"
#include "engine/ui/UiDrawItem.h"
#include "engine/ui/UiRect.h"

namespace hb {

class World;
class GameObject;

class UiLayout {
 public:
  // The object's rectangle inside its parent's, both in the same units.
  static UiRect Place(const RectTransform& rect, const UiRect& parent);

  // The screen rectangle of an object under an enabled canvas; nullopt
  // when no canvas holds it.
  static std::optional<UiRect> ScreenRect(const GameObject* object, Vector2 screen);

  // The visible widgets of every canvas: active objects, enabled components.
  // `out` is cleared first and reused, so steady use does not allocate.
  static void Collect(World& world, Vector2 screen, std::vector<UiDrawItem>& out);

  // The topmost raycast target of `items` under the point, or null.
  static GameObject* Raycast(const std::vector<UiDrawItem>& items, Vector2 point);
};

}  // namespace hb
