// Small helpers shared by the menu components: the click sound, the
// cross-promotion icon, panel switches that name a missing reference, and
// preference reads that notice a value of the wrong kind.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "foundation/GTSoundManager.h"
#include "services/CrossPromoClientController.h"

namespace hb::menu {

inline constexpr const char* kOnce = "Once";

inline void Click() { GTSoundManager::PlayIfLive(GTSoundManager::SoundName::BTNClickSFX); }
inline void IconsOn() { CrossPromoClientController::Instance()->ShowIcons(ScreeName::MainMenu); }
inline void IconsOff() { CrossPromoClientController::Instance()->HideIcons(); }

// "SharedContent: levelselection is not set" — the designer left a reference
// empty; the step that needed it is skipped.
inline void ReportMissing(std::string_view owner, std::string_view field) {
  Log::Error(std::string(owner) + ": " + std::string(field) + " is not set");
}

inline GameObject* ObjectOf(GameObject* go) { return go; }
inline GameObject* ObjectOf(Component* c) { return c ? c->gameObject() : nullptr; }

// Activates or deactivates what `ref` names (an object, or a component's object).
template <class T>
bool Show(const Ref<T>& ref, bool on, std::string_view owner, std::string_view field) {
  GameObject* go = ObjectOf(ref.get());
  if (!go) {
    ReportMissing(owner, field);
    return false;
  }
  go->SetActive(on);
  return true;
}

// Quiet form for optional parts of a panel.
template <class T>
void ShowIfSet(const Ref<T>& ref, bool on) {
  if (GameObject* go = ObjectOf(ref.get())) go->SetActive(on);
}

// True when `key` holds a text where a number belongs.
inline bool HoldsText(std::string_view key) {
  constexpr const char* kNone = "\x01";
  return PlayerPrefs::HasKey(key) && PlayerPrefs::GetString(key, kNone) != kNone;
}

// False, with a log line, when `key` holds a text where a number belongs.
inline bool IsNumber(std::string_view key, std::string_view reader) {
  if (!HoldsText(key)) return true;
  Log::Error(std::string(reader) + ": preference " + std::string(key) +
             " holds a text, not a number; it is left as it is");
  return false;
}

// Reads an integer key; a text in its place is reported and reads as `def`.
inline int ReadInt(std::string_view key, int def, std::string_view reader) {
  return IsNumber(key, reader) ? PlayerPrefs::GetInt(key, def) : def;
}

// A designer's amount as a whole number: truncated, and kept inside the
// 32-bit range (NaN reads as 0).
inline int WholeAmount(float amount) {
  if (!(amount == amount)) return 0;
  if (amount >= 2147483647.0f) return 2147483647;
  if (amount <= -2147483648.0f) return -2147483647 - 1;
  return static_cast<int>(amount);
}

// Writes over an integer key only when it holds no text: a value of the
// wrong kind is the player's progress in a form we cannot read, never ours
// to overwrite.
inline bool WriteInt(std::string_view key, int value, std::string_view writer) {
  if (!IsNumber(key, writer)) return false;
  PlayerPrefs::SetInt(key, value);
  return true;
}

}  // namespace hb::menu
