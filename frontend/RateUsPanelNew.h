// The star-rating panel: one to three stars write a feedback mail, four or
// five open the game's page in the store.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Reflection.h"

namespace hb {

class RateUsPanelNew : public Component {
  HB_COMPONENT(RateUsPanelNew)
 public:
  std::string email;
  std::string subject;
  std::string body;
  std::vector<Ref<GameObject>> hollowStars;  // under the filled ones; never switched
  std::vector<Ref<GameObject>> fillStars;    // the five filled stars, in order
  Ref<GameObject> yesBTN;
  Ref<GameObject> noBTN;
  Ref<GameObject> exitPanel;
  int totalStars = 0;

  void Check_Star_Count(int num);
  void SendEmail_Or_Open_PlayStore();
  void ShowIcons();
  void Disble_FillStars();
  void Enable_Star_Fill_Image(int num);
  void SendEmail();

  void Awake() override;
  void OnEnable() override;
};

}  // namespace hb
