/*
 * Reads and changes cash balances held in the preference store. Add and Spend both start from
 * Read, so a balance stored as text is parsed first and written back as an integer by the next
 * successful change.
 */
#include "economy/CashAccount.h"

#include <cstdint>

#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "foundation/CashMath.h"

namespace hb {

bool CashAccount::Parse(std::string_view text, int& out) {
  while (!text.empty() && text.front() == '$') text.remove_prefix(1);
  while (!text.empty() && text.back() == '$') text.remove_suffix(1);
  bool negative = false;
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  if (text.empty()) return false;
  int64_t v = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    // The digit is added only while v is below 2^40, so the product fits 64 bits; later digits are
    // still checked, so a long number ending in a letter fails.
    if (v < (int64_t{1} << 40)) v = v * 10 + (c - '0');  // past the int range it only saturates
  }
  out = cash::Clamp(negative ? -v : v);
  return true;
}

int CashAccount::Read(std::string_view key) {
  if (!PlayerPrefs::HasKey(key)) return 0;
  int sentinel = INT32_MIN;
  // GetInt hands back the sentinel when the key exists but holds no integer, which leads to the
  // text lookup below.
  int v = PlayerPrefs::GetInt(key, sentinel);
  if (v == sentinel) {
    // Stored as an int it would have read back; so it is a text (or INT32_MIN itself).
    std::string textValue = PlayerPrefs::GetString(key, "\x01");
    if (textValue == "\x01") return v;
    if (Parse(textValue, v)) {
      Log::Error("CashAccount: " + std::string(key) + " holds the text \"" + textValue + "\"; read as " +
                 std::to_string(v));
    } else {
      Log::Error("CashAccount: " + std::string(key) + " holds \"" + textValue + "\", not a number; read as 0");
      return 0;
    }
  }
  if (v < 0) Log::Error("CashAccount: " + std::string(key) + " is negative (" + std::to_string(v) + ")");
  return v;
}

int CashAccount::Add(int amount, std::string_view key) {
  int balance = cash::Add(Read(key), amount);
  PlayerPrefs::SetInt(key, balance);
  return balance;
}

bool CashAccount::Spend(int price, std::string_view key) {
  int balance = Read(key);
  // A negative price would raise the balance, so it is refused; past this test the subtraction
  // cannot overflow.
  if (price < 0 || balance < price) return false;
  PlayerPrefs::SetInt(key, balance - price);
  return true;
}

}  // namespace hb
