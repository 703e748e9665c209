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

static GameObject* WalkFrom(const std::vector<GameObject*>& roots, std::string_view path) {
  if (path.empty() || path.front() != '/') return nullptr;
  path.remove_prefix(1);
  size_t slash = path.find('/');
  std::string_view first = path.substr(0, slash);
  for (GameObject* r : roots) {
    if (r->name() != first) continue;
    if (slash == std::string_view::npos) return r;
    if (Transform* t = r->transform()->Find(path.substr(slash + 1))) return t->gameObject();
  }
  return nullptr;
}

GameObject* LoadContext::FindObject(std::string_view path) const {
  if (GameObject* g = WalkFrom(roots, path)) return g;
  if (engine_) return engine_->world().Find(path);
  return nullptr;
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
