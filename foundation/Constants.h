// Preference keys of the two mute switches (0 = on, anything else = muted).
#pragma once

namespace hb {

class Constants {
 public:
  Constants() = delete;

  static constexpr const char* kKEYISMUSICMUTE = "Music";
  static constexpr const char* kKEYISSOUNDMUTE = "sound";
};

}  // namespace hb
