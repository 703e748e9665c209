#include "economy/CashAccount.h"

#include <cstdint>

#include "foundation/CashMath.h"
#include "foundation/Progress.h"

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

int CashAccount::Read(std::string_view key) { return Progress::Read(key); }

int CashAccount::Add(int amount, std::string_view key) { return Progress::Add(key, amount); }

bool CashAccount::Spend(int price, std::string_view key) { return Progress::Spend(key, price); }

}  // namespace hb
