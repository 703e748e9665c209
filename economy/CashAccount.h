// The player-cash record (`PlayerCash`) as the menus, the shop and the cash
// overlay read and change it, through Progress: sums saturate at the 32-bit
// limits, and a stored text reads by Progress's one rule.
#pragma once

#include <string>
#include <string_view>

#include "foundation/PrefKeys.h"

namespace hb {

class CashAccount {
 public:
  CashAccount() = delete;

  static constexpr const char* kPlayerCash = keys::kPlayerCash;

  // The balance under `key`: a text that holds a decimal number counts as
  // that number, any other text as 0 (logged once a run).
  static int Read(std::string_view key = kPlayerCash);
  // Adds `amount` (negative subtracts) with saturation; returns the new balance.
  static int Add(int amount, std::string_view key = kPlayerCash);
  // Takes `price` when the balance covers it; false (and nothing changes)
  // otherwise, so a purchase never leaves the balance below zero.
  static bool Spend(int price, std::string_view key = kPlayerCash);

  // Parses a shown or stored cash text ("1250", "1250$"): '$' trimmed from
  // both ends, then a decimal integer, saturated. False when it is no number.
  static bool Parse(std::string_view text, int& out);
};

}  // namespace hb
