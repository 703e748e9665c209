#include "engine/kit/minimap/Minimap.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/ContentError.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeBuilder.h"
#include "engine/core/World.h"
#include "engine/kit/minimap/MinimapMarker.h"
#include "engine/prefs/PlayerPrefs.h"

namespace hb {

namespace {
Ref<Minimap>& CurrentMap() {
  static Ref<Minimap> map;  // weak: empty once its scene is gone
  return map;
}
}  // namespace

Minimap* Minimap::Current(const World& world) {
  Minimap* map = CurrentMap().get();
  return map && &map->gameObject()->world() == &world ? map : nullptr;
}

void Minimap::Awake() {
  CurrentMap() = this;
  level_ = PlayerPrefs::GetInt("Level_Num", 0);
  radar_ = defaultRadarDistance;
  if (level_ >= 0 && static_cast<size_t>(level_) < radarDistances.size()) {
    radar_ = radarDistances[static_cast<size_t>(level_)];
  } else if (!radarDistances.empty()) {
    HB_CONTENT_ERROR("radarDistances has no entry for level " + std::to_string(level_));
  }
  if (!(radar_ > 0) || !std::isfinite(radar_)) {
    HB_CONTENT_ERROR("radar distance " + std::to_string(radar_) + " for level " + std::to_string(level_) +
                     " is not a positive number");
    radar_ = defaultRadarDistance > 0 ? defaultRadarDistance : 50;
  }
}

void Minimap::Start() {
  // Once: markers that woke before this map did. Later ones join by themselves.
  for (GameObject* root : gameObject()->world().roots()) Collect(root);
}

void Minimap::OnDestroy() {
  if (CurrentMap().get() == this) CurrentMap().reset();
}

void Minimap::Collect(GameObject* go) {
  for (MinimapMarker* m : go->GetComponents<MinimapMarker>()) Track(m);
  for (Transform* c : go->transform()->children()) Collect(c->gameObject());
}

void Minimap::Track(MinimapMarker* marker) {
  if (!marker || marker->map_.get() == this) return;
  marker->map_ = this;
  markers_.emplace_back(marker);
}

namespace {
float Yaw(const Transform& t) {
  Vector3 f = t.forward();
  return std::atan2(f.x, f.z);
}
}  // namespace

float Minimap::HeadingRadians() const {
  Transform* p = player.get();
  if (!p || !rotateWithPlayer) return 0;
  if (Transform* v = view.get()) return Yaw(*v);
  return Yaw(*p);
}

Vector2 Minimap::MapOffset(const Vector3& world) const {
  Transform* p = player.get();
  if (!p) return {0, 0};
  Vector3 d = world - p->position();
  Vector2 flat{d.x, d.z};
  if (rotateWithPlayer) {
    float yaw = HeadingRadians();
    float c = std::cos(yaw), s = std::sin(yaw);
    flat = {c * flat.x - s * flat.y, s * flat.x + c * flat.y};
  }
  return flat * (mapRadius / radar_);
}

Vector2 Minimap::MapPosition(const Vector3& world) const {
  Vector2 onMap = MapOffset(world);
  float len = glm::length(onMap);
  if (len > mapRadius) onMap *= mapRadius / len;
  return onMap;
}

void Minimap::LateUpdate() {
  if (!player) return;
  const float yaw = HeadingRadians();
  if (GameObject* n = north.get())
    n->EnsureRect().anchoredPosition =
        Vector2{-std::sin(yaw), std::cos(yaw)} * (northRadius > 0 ? northRadius : mapRadius);
  // Turned clockwise as the player turns right of the map's up.
  if (GameObject* a = playerArrow.get())
    a->transform()->SetLocalEulerAngles({0, 0, (yaw - Yaw(*player)) * math::kRad2Deg});
  bool dead = false;
  for (const auto& ref : markers_) {
    MinimapMarker* m = ref.get();
    if (!m) {
      dead = true;
      continue;
    }
    GameObject* icon = m->icon.get();
    if (!icon || icon->destroyRequested()) {
      m->onMap_ = false;
      continue;
    }
    // A marker on content that is switched off (another level's, say) shows nothing.
    bool shown = m->gameObject()->activeInHierarchy();
    Vector2 at{0, 0};
    if (shown) {
      at = MapOffset(m->transform()->position());
      float len = glm::length(at);
      if (len > mapRadius) {
        if (m->clampToRim) at *= mapRadius / len;
        else shown = false;
      }
    }
    m->onMap_ = shown;
    if (icon->activeSelf() != shown) icon->SetActive(shown);
    if (shown) icon->EnsureRect().anchoredPosition = at;
  }
  if (dead) std::erase_if(markers_, [](const Ref<MinimapMarker>& r) { return !r; });
}

HB_REGISTER(Minimap) {
  t.Field("player", &Minimap::player)
      .Field("radarDistances", &Minimap::radarDistances)
      .Field("defaultRadarDistance", &Minimap::defaultRadarDistance)
      .Field("mapRadius", &Minimap::mapRadius)
      .Field("rotateWithPlayer", &Minimap::rotateWithPlayer)
      .Field("north", &Minimap::north)
      .Field("northRadius", &Minimap::northRadius)
      .Field("view", &Minimap::view)
      .Field("playerArrow", &Minimap::playerArrow);
}

}  // namespace hb
