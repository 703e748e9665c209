#include "foundation/Progress.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <set>

#include "engine/core/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "foundation/CashMath.h"
#include "foundation/SessionManager.h"

namespace hb {

namespace {

// What has been said in this run, so each odd value of a key is logged
// once. A new store (a new engine, in tests) starts a new run.
struct Reported {
  const PreferenceStore* store = nullptr;
  std::set<std::string, std::less<>> keys;

  bool First(std::string_view what) {
    const PreferenceStore* now = PlayerPrefs::Store();
    if (now != store) {
      store = now;
      keys.clear();
    }
    return keys.emplace(what).second;
  }
};

Reported& Said() {
  static Reported r;
  return r;
}

// The text under `key`, when it holds a text rather than an int.
bool StoredText(std::string_view key, std::string& out) {
  constexpr const char* kNone = "\x01";
  if (!PlayerPrefs::HasKey(key)) return false;
  out = PlayerPrefs::GetString(key, kNone);
  return out != kNone;
}

// A plain decimal number that fits 32 bits: an optional sign and digits.
bool ParseWhole(std::string_view text, int& out) {
  bool negative = false;
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  if (text.empty() || text.size() > 10) return false;
  int64_t v = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + (c - '0');
  }
  if (negative) v = -v;
  if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return false;
  out = static_cast<int>(v);
  return true;
}

std::string Quoted(const std::string& s) { return "\"" + s + "\""; }

}  // namespace

std::string Progress::Key(std::string_view prefix, int index) {
  std::string key(prefix);
  key += std::to_string(index);
  return key;
}

int Progress::Read(std::string_view key, int def) {
  std::string text;
  if (!StoredText(key, text)) {
    int v = PlayerPrefs::GetInt(key, def);
    if (v < 0 && IsCashRecord(key) && Said().First(std::string(key) + "<0"))
      Log::Error("Progress: " + std::string(key) + " is negative (" + std::to_string(v) + ")");
    return v;
  }
  int v = def;
  const bool number = ParseWhole(text, v);
  if (Said().First(std::string(key) + "=" + text)) {
    if (number)
      Log::Error("Progress: " + std::string(key) + " holds the text " + Quoted(text) + "; read as " +
                 std::to_string(v));
    else
      Log::Error("Progress: " + std::string(key) + " holds the text " + Quoted(text) + ", not a number; read as " +
                 std::to_string(def));
  }
  return v;
}

bool Progress::Has(std::string_view key) { return PlayerPrefs::HasKey(key); }

void Progress::Write(std::string_view key, int value) {
  std::string text;
  if (StoredText(key, text))
    Log::Error("Progress: " + std::string(key) + ": the text " + Quoted(text) + " is replaced by the number " +
               std::to_string(value));
  PlayerPrefs::SetInt(key, value);
}

int Progress::Add(std::string_view key, int amount) {
  const int v = cash::Add(Read(key), amount);
  Write(key, v);
  return v;
}

bool Progress::Spend(std::string_view key, int price) {
  const int balance = Read(key);
  if (price < 0 || balance < price) return false;
  Write(key, balance - price);
  return true;
}

bool Progress::IsCashRecord(std::string_view key) { return key == kPlayerCash || key == kTotalCash; }

void Progress::UnlockAfter(int level) {
  const int stored = UnlockedLevels();
  if (stored >= SessionManager::TotalLevels) return;
  const int next = std::min(cash::Add(level, 1), SessionManager::TotalLevels);
  if (next > stored) Write(kUnlockedLevels, next);
}

int Progress::ChosenLevel() {
  const int v = Read(kLevelNum);
  if (v >= 0 && v < SessionManager::TotalLevels) return v;
  if (Said().First(std::string(kLevelNum) + "#" + std::to_string(v)))
    Log::Error("Progress: " + std::string(kLevelNum) + " holds " + std::to_string(v) + ", not a level (0 to " +
               std::to_string(SessionManager::TotalLevels - 1) + "); read as 0");
  return 0;
}

void Progress::ChooseLevel(int level) { Write(kLevelNum, level); }

int Progress::PlayedLevel() {
  const int v = SessionManager::CurrentLevel;
  const int last = SessionManager::TotalLevels - 1;
  if (v >= 0 && v <= last) return v;
  const int level = std::clamp(v, 0, last);
  Log::Error("Progress: the level played is " + std::to_string(v) + ", outside the levels 0 to " +
             std::to_string(last) + "; counted as level " + std::to_string(level));
  return level;
}

Progress::Win Progress::PayWin(bool payPlayerCash) {
  Win w;
  w.level = PlayedLevel();
  w.reward = cash::LevelReward(w.level);
  Transaction together;
  UnlockAfter(w.level);
  w.totalCash = Add(kTotalCash, w.reward);
  w.playerCash = payPlayerCash ? Add(kPlayerCash, w.reward) : PlayerCash();
  return w;
}

bool Progress::BuyBus(int bus, int price) {
  if (OwnsBus(bus)) {
    Log::Info("Progress: bus " + std::to_string(bus) + " is owned already; nothing is spent");
    return false;
  }
  Transaction together;
  if (!Spend(kTotalCash, price)) return false;
  GiveBus(bus);
  return true;
}

bool Progress::BuyHorse(int horse, int price) {
  if (HorseValue(horse) != 0) return false;
  Transaction together;
  if (!Spend(kPlayerCash, price)) return false;
  GiveHorse(horse);
  return true;
}

int Progress::CreditDailyPrize() {
  Transaction together;
  return Add(kPlayerCash, Read(kMyReward));
}

}  // namespace hb
