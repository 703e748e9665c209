// Shows the total-cash record (what buses are bought with) on a label,
// refreshed whenever it changes.
#pragma once

#include <string>

#include "engine/core/Reflection.h"

namespace hb {

class Text;

class TotalCashText : public Component {
  HB_COMPONENT(TotalCashText)
 public:
  Ref<Text> label;
  std::string format = "{##}";  // "{##}" becomes the amount

  void OnEnable() override;
  void Update() override;

 private:
  void Refresh();
  int shown_ = 0;
  bool fresh_ = false;
};

}  // namespace hb
