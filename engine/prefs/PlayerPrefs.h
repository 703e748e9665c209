// Game code's access to the preference store of the running engine. An
// absent key reads as the caller's default; every set is committed at once.
#pragma once

#include <string>
#include <string_view>

namespace hb {

class PreferenceStore;

class PlayerPrefs {
 public:
  static int GetInt(std::string_view key, int def = 0);
  static std::string GetString(std::string_view key, std::string_view def = "");
  static void SetInt(std::string_view key, int value);
  static void SetString(std::string_view key, std::string_view value);
  static bool HasKey(std::string_view key);
  static void DeleteKey(std::string_view key);
  static void DeleteAll();
  // Kept for callers that flush explicitly; sets are already on disk.
  static void Save() {}

  // The running engine's store (null without an engine).
  static PreferenceStore* Store();

  // Every change made while a Batch lives reaches the store's file in one
  // transaction, when the outermost Batch ends.
  class Batch {
   public:
    Batch();
    ~Batch();
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;

   private:
    PreferenceStore* store_;
  };
};

}  // namespace hb
