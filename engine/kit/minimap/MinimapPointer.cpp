#include "engine/kit/minimap/MinimapPointer.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/TypeBuilder.h"
#include "engine/kit/minimap/Minimap.h"
#include "engine/kit/minimap/MinimapMarker.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiLayout.h"

namespace hb {

MinimapMarker* MinimapPointer::Pick() const {
  const Minimap* m = map.get();
  const Transform* p = m ? m->player.get() : nullptr;
  if (!p) return nullptr;
  const Vector3 at = p->position();
  MinimapMarker* best = nullptr;
  float bestDist = std::numeric_limits<float>::max();
  int bestOrder = std::numeric_limits<int>::max();
  for (const auto& ref : m->markers()) {
    MinimapMarker* mk = ref.get();
    // Used up (its icon gone) or hidden: nowhere to send the player, nothing to fear.
    if (!mk || !mk->isActiveAndEnabled() || !mk->hasIcon()) continue;
    Vector3 d = mk->transform()->position() - at;
    d.y = 0;
    float dist = glm::length(d);
    if (pick == PointerPick::Objective) {
      if (!mk->objective) continue;
      if (mk->objectiveOrder > bestOrder || (mk->objectiveOrder == bestOrder && dist >= bestDist)) continue;
      bestOrder = mk->objectiveOrder;
    } else {
      if (!mk->threat || (range > 0 && dist > range) || dist >= bestDist) continue;
    }
    best = mk;
    bestDist = dist;
  }
  return best;
}

Vector2 MinimapPointer::EdgePlacement(Vector2 viewport, bool behind, Vector2 size, float margin, float top,
                                      float& angle) {
  // From the screen centre, in pixels; a point behind the camera projects
  // mirrored, so its way is the opposite one.
  Vector2 d{(viewport.x - 0.5f) * size.x, (viewport.y - 0.5f) * size.y};
  if (behind) d = -d;
  if (glm::length(d) < 1e-3f) d = {0, -1};  // straight behind: the bottom edge
  const Vector2 c = size * 0.5f;
  const float left = std::min(margin, c.x), right = std::max(size.x - margin, c.x);
  const float bottom = std::min(margin, c.y), upper = std::max(size.y - margin, c.y);
  constexpr float kFar = std::numeric_limits<float>::max();
  const float tx = d.x > 0 ? (right - c.x) / d.x : d.x < 0 ? (left - c.x) / d.x : kFar;
  const float ty = d.y > 0 ? (upper - c.y) / d.y : d.y < 0 ? (bottom - c.y) / d.y : kFar;
  angle = std::atan2(-d.x, d.y) * math::kRad2Deg;
  Vector2 px = c + d * std::min(tx, ty);
  // The top row of the HUD: slide down below it, still pointing the same way.
  px.y = std::min(px.y, std::max(size.y - top, c.y));
  return {px.x / size.x, px.y / size.y};
}

Vector2 MinimapPointer::KeepClear(Vector2 at, std::span<const UiRect> avoid, Vector2 size, float margin,
                                  float clearance) {
  auto grown = [clearance](const UiRect& r) {
    return UiRect{r.x - clearance, r.y - clearance, r.width + 2 * clearance, r.height + 2 * clearance};
  };
  auto free = [&](Vector2 p) {
    if (p.x < std::min(margin, size.x * 0.5f) || p.x > std::max(size.x - margin, size.x * 0.5f) ||
        p.y < std::min(margin, size.y * 0.5f) || p.y > std::max(size.y - margin, size.y * 0.5f))
      return false;
    for (const UiRect& r : avoid) {
      const UiRect g = grown(r);
      if (p.x > g.x && p.x < g.x + g.width && p.y > g.y && p.y < g.y + g.height) return false;
    }
    return true;
  };
  if (free(at)) return at;
  // Straight out of one control's sides; of those on no other control (RUN
  // beside KICK), the nearest.
  Vector2 best = at;
  float bestDist = std::numeric_limits<float>::max();
  for (const UiRect& r : avoid) {
    const UiRect g = grown(r);
    const Vector2 ways[] = {{g.x, at.y}, {g.x + g.width, at.y}, {at.x, g.y}, {at.x, g.y + g.height}};
    for (Vector2 w : ways) {
      const float d = glm::length(w - at);
      if (d < bestDist && free(w)) best = w, bestDist = d;
    }
  }
  return best;
}

void MinimapPointer::Show(bool on) {
  if (GameObject* go = pointer.get(); go && go->activeSelf() != on) go->SetActive(on);
}

void MinimapPointer::LateUpdate() {
  MinimapMarker* t = Pick();
  target_ = t;
  onScreen_ = false;
  const Camera* cam = camera ? camera.get() : Camera::main();
  GameObject* go = pointer.get();
  if (!t || !cam || !cam->isActiveAndEnabled() || !go) {
    Show(false);
    return;
  }
  const Vector2 size{static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
  // Margins are in canvas units, so they keep their place on the HUD as
  // the canvas scales to a phone's screen.
  float k = 1;
  for (const Transform* x = transform(); x; x = x->parent())
    if (const Canvas* c = x->gameObject()->GetComponent<Canvas>()) k = c->ScaleFactor(size);
  const float margin = edgeMargin * k, top = (topMargin > 0 ? topMargin : edgeMargin) * k;
  const Vector3 world = t->transform()->position();
  Vector3 sp = cam->WorldToScreenPoint(world, size);
  Vector2 vp{sp.x / size.x, sp.y / size.y};
  onScreen_ = sp.z > 0 && vp.x >= 0 && vp.x <= 1 && vp.y >= 0 && vp.y <= 1;

  Vector2 place;
  float angle = 180;  // over the target: pointing down at it
  if (onScreen_) {
    if (!showOnScreen) {
      Show(false);
      return;
    }
    Vector3 above = cam->WorldToScreenPoint(world + Vector3{0, heightOffset, 0}, size);
    place = {std::clamp(above.x / size.x, 0.0f, 1.0f), std::clamp(above.y / size.y, 0.0f, 1.0f)};
  } else {
    place = EdgePlacement(vp, sp.z <= 0, size, margin, top, angle);
  }
  if (!keepClear.empty()) {
    avoid_.clear();
    for (const Ref<GameObject>& ref : keepClear)
      if (const GameObject* c = ref.get(); c && c->activeInHierarchy())
        if (auto r = UiLayout::ScreenRect(c, size)) avoid_.push_back(*r);
    Vector2 px = KeepClear(place * size, avoid_, size, margin, clearance * k);
    place = px / size;
  }
  Show(true);
  if (Image* pic = picture.get())
    if (GameObject* icon = t->icon.get())
      if (const Image* from = icon->GetComponent<Image>(); from && pic->sprite != from->sprite)
        pic->sprite = from->sprite;
  RectTransform& r = go->EnsureRect();
  r.anchorMin = r.anchorMax = place;
  r.anchoredPosition = {0, 0};
  if (GameObject* a = arrow.get()) a->transform()->SetLocalEulerAngles({0, 0, angle});
}

HB_REGISTER(MinimapPointer) {
  t.Field("map", &MinimapPointer::map)
      .Field("camera", &MinimapPointer::camera)
      .Field("pointer", &MinimapPointer::pointer)
      .Field("arrow", &MinimapPointer::arrow)
      .Field("picture", &MinimapPointer::picture)
      .Field("pick", &MinimapPointer::pick)
      .Field("range", &MinimapPointer::range)
      .Field("edgeMargin", &MinimapPointer::edgeMargin)
      .Field("topMargin", &MinimapPointer::topMargin)
      .Field("showOnScreen", &MinimapPointer::showOnScreen)
      .Field("heightOffset", &MinimapPointer::heightOffset)
      .Field("keepClear", &MinimapPointer::keepClear)
      .Field("clearance", &MinimapPointer::clearance);
}

}  // namespace hb
