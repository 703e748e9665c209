// The player-cash record (`PlayerCash`) as the menus, the shop and the cash
// overlay read and change it. Sums saturate at the 32-bit limits; a stored
// value the game cannot use is reported once per read and never overwritten
// by a read.
#pragma once

#include <string>
#include <string_view>

#include "foundation/PrefKeys.h"

namespace hb {

class CashAccount {
 public:
  CashAccount() = delete;

  static constexpr const char* kPlayerCash = keys::kPlayerCash;

  // The balance under `key`. A text that holds a decimal number counts as
  // that number (a record written as text by hand or by an old build); any
  // other text counts as 0. Both, and a negative balance, are logged.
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
