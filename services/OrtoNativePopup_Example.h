// Demo: a button wired to showPopup raises the native alert.
#pragma once

#include "engine/core/Reflection.h"

namespace hb {

class OrtoNativePopup_Example : public Component {
  HB_COMPONENT(OrtoNativePopup_Example)
 public:
  static constexpr const char* kTestMessage = "This is a test native popup.";
  void showPopup();
};

}  // namespace hb
