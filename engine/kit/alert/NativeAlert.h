// The platform's alert box, as an in-game modal message: shown on top until
// dismissed, and written to the log.
#pragma once

#include <string>

#include "engine/core/Fwd.h"

namespace hb {

class NativeAlert {
 public:
  explicit NativeAlert(Engine& engine) : engine_(engine) {}
  static NativeAlert* Of(Engine& engine);  // null in an engine without one

  void ShowAlertBox(const std::string& message);
  void Dismiss() { visible_ = false; }
  bool visible() const { return visible_; }
  const std::string& message() const { return message_; }
  int shownCount() const { return shown_; }

 private:
  Engine& engine_;
  bool visible_ = false;
  std::string message_;
  int shown_ = 0;
};

}  // namespace hb
