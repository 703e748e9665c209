// Small helpers shared by the mission components: the preference keys they
// read, scene switches that tolerate unset references, and the designer
// arrays indexed by level.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "foundation/PrefKeys.h"
#include "foundation/Progress.h"

namespace hb::mission {

using keys::kLevelNum;
inline constexpr const char* kUserName = "UserName";
inline constexpr const char* kOncee = "Oncee";

// The level being played, as the level selection stored it (0 when what is
// stored is no level).
inline int StoredLevel() { return Progress::ChosenLevel(); }

inline void SetActive(const Ref<GameObject>& go, bool on) {
  if (GameObject* g = go.get()) g->SetActive(on);
}

inline GameObject* Child(GameObject* go, int index) {
  if (!go || index < 0 || index >= go->transform()->childCount()) return nullptr;
  return go->transform()->GetChild(index)->gameObject();
}

inline void SetChildActive(GameObject* go, int index, bool on) {
  if (GameObject* c = Child(go, index)) c->SetActive(on);
}

// The entry of a by-level designer array, or null when the array does not
// reach `level`. A missing entry is a content fault: it is logged, naming the
// array and the level, and the caller skips the step that needed it.
template <class T>
const T* LevelEntry(const std::vector<T>& items, int level, std::string_view owner, std::string_view array) {
  if (level >= 0 && static_cast<size_t>(level) < items.size()) return &items[static_cast<size_t>(level)];
  Log::Error(std::string(owner) + ": " + std::string(array) + " has no entry for level " + std::to_string(level) +
             " (it holds " + std::to_string(items.size()) + ")");
  return nullptr;
}

// As LevelEntry, for arrays of references: an entry left unset is reported too.
template <class T>
T* LevelRef(const std::vector<Ref<T>>& items, int level, std::string_view owner, std::string_view array) {
  const Ref<T>* entry = LevelEntry(items, level, owner, array);
  if (!entry) return nullptr;
  T* p = entry->get();
  if (!p)
    Log::Error(std::string(owner) + ": " + std::string(array) + "[" + std::to_string(level) + "] is not set");
  return p;
}

}  // namespace hb::mission
