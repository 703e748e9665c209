#include "engine/core/LoadContext.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeInfo.h"
#include "engine/core/World.h"

namespace hb {

Assets* LoadContext::assets() const { return engine_ ? &engine_->assets() : nullptr; }

void LoadContext::Defer(std::function<bool(std::string& error)> resolve) {
  pending_.push_back({std::move(resolve), objectPath + ": field " + fieldName});
}

bool LoadContext::RunDeferred(std::string& error, std::string& where) {
  // Resolvers may defer more work (arguments naming objects): index, don't iterate.
  for (size_t i = 0; i < pending_.size(); ++i) {
    auto resolve = pending_[i].resolve;
    if (!resolve(error)) {
      where = pending_[i].where;
      return false;
    }
  }
  pending_.clear();
  return true;
}

// Depth-first over every object whose name matches each part, as the world
// finds them: the first full match wins, so "/A/B/C" passes a first "B"
// without a "C".
static GameObject* WalkDown(GameObject* g, std::string_view rest) {
  if (rest.empty()) return g;
  size_t slash = rest.find('/');
  std::string_view part = rest.substr(0, slash);
  std::string_view tail = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash + 1);
  Transform* t = g->transform();
  for (int i = 0; i < t->childCount(); ++i) {
    GameObject* child = t->GetChild(i)->gameObject();
    if (child->name() != part) continue;
    if (GameObject* found = WalkDown(child, tail)) return found;
  }
  return nullptr;
}

static GameObject* WalkFrom(const std::vector<GameObject*>& roots, std::string_view path) {
  if (path.empty() || path.front() != '/') return nullptr;
  path.remove_prefix(1);
  size_t slash = path.find('/');
  std::string_view first = path.substr(0, slash);
  std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  for (GameObject* r : roots) {
    if (r->name() != first) continue;
    if (GameObject* found = WalkDown(r, rest)) return found;
  }
  return nullptr;
}

GameObject* LoadContext::FindObject(std::string_view path) const {
  if (GameObject* g = WalkFrom(roots, path)) return g;
  if (!engine_) return nullptr;
  GameObject* g = engine_->world().Find(path);
  // The scene being replaced is gone once this load is in.
  if (g && replacing_ && !g->transform()->root()->gameObject()->survivesLoads()) return nullptr;
  return g;
}

Component* LoadContext::FindComponent(std::string_view path, const std::function<bool(Component*)>& accept) const {
  size_t hash = path.find('#');
  GameObject* go = FindObject(path.substr(0, hash));
  if (!go) return nullptr;
  if (hash != std::string_view::npos) {
    Component* c = go->GetComponentByName(path.substr(hash + 1));
    return c && accept(c) ? c : nullptr;
  }
  for (auto& c : go->components())
    if (accept(c.get())) return c.get();
  return nullptr;
}

}  // namespace hb
