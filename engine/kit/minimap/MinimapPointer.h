// A HUD pointer toward one of the minimap's markers: while the marker is off
// screen, `pointer` (a UI object) stands at the screen edge in its direction
// and `arrow` (a child of it, say) turns to point at it. What it points at:
//
// - `Objective`: among the objective markers on the map, those of the lowest
//   order, and of them the nearest to the player (the next place to go);
// - `Threat`: the nearest threat marker within `range` of the player (a wolf
//   closing in). With `showOnScreen` the pointer then hovers over it while
//   it is in view, so the warning never drops out of sight.
//
// It reads only the markers the map tracks, and allocates nothing per frame.
//
// The pointer keeps off the on-screen controls listed in `keepClear` (a
// pointer under a button can be neither read nor told from it): where it
// would land on one, it moves along the edge to the control's nearest side.
#pragma once

#include <span>
#include <vector>

#include "engine/core/Enum.h"
#include "engine/core/Math.h"
#include "engine/core/Reflection.h"
#include "engine/ui/UiRect.h"

namespace hb {

class Camera;
class Image;
class Minimap;
class MinimapMarker;

enum class PointerPick { Objective, Threat };
HB_ENUM_NAMES(PointerPick, Objective, Threat)

class MinimapPointer : public Component {
  HB_COMPONENT(MinimapPointer)
 public:
  Ref<Minimap> map;
  Ref<Camera> camera;       // none: the main camera
  Ref<GameObject> pointer;  // placed by its anchors at the point on screen
  Ref<GameObject> arrow;    // turned (about z) to point at the target
  Ref<Image> picture;       // optional: shows the picture of the target's map icon
  PointerPick pick = PointerPick::Objective;
  float range = 0;        // Threat: world units; 0: any distance
  float edgeMargin = 56;  // canvas units between the pointer and the edge
  float topMargin = 0;    // the same at the top edge, clear of the HUD there; 0: edgeMargin
  bool showOnScreen = false;
  float heightOffset = 3;                  // over the target, when shown on screen
  std::vector<Ref<GameObject>> keepClear;  // on-screen controls the pointer never covers
  float clearance = 40;                    // canvas units from the pointer's centre to them

  // What it points at now (null when nothing qualifies).
  MinimapMarker* target() const { return target_.get(); }
  // The target is in view (the pointer is then hidden or over it).
  bool targetOnScreen() const { return onScreen_; }

  // Where a point in the viewport (0..1, y up; `behind` when it lies behind
  // the camera) shows on a screen of `size` pixels inset by `margin`: the
  // pointer's viewport position at the edge on the way from the screen
  // centre toward the point, never within `top` of the top edge, and the
  // arrow's angle (degrees, counter-clockwise from up).
  static Vector2 EdgePlacement(Vector2 viewport, bool behind, Vector2 size, float margin, float top, float& angle);

  // `at` (screen pixels, y up) moved off every rectangle of `avoid` grown by
  // `clearance`, by the shortest way that stays `margin` inside a screen of
  // `size`; a point on none of them stays where it is.
  static Vector2 KeepClear(Vector2 at, std::span<const UiRect> avoid, Vector2 size, float margin, float clearance);

  void LateUpdate() override;

 private:
  MinimapMarker* Pick() const;
  void Show(bool on);

  Ref<MinimapMarker> target_;
  bool onScreen_ = false;
  std::vector<UiRect> avoid_;  // reused each frame
};

}  // namespace hb
