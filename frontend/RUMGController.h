// The rate-us and more-games confirmations.
#pragma once

#include <string>

#include "engine/core/Reflection.h"

namespace hb {

class RUMGController : public Component {
  HB_COMPONENT(RUMGController)
 public:
  RUMGController();

  Ref<GameObject> rateUsPannel;
  Ref<GameObject> moreGamesPannel;
  std::string androidMoregames;  // the developer's page in the store

  void openMoreGamesPannel();
  void moreGamesYes();
  void moreGamesNo();
  void moreApps();
  void openRateUsPannel();
  void rateUsYes();
  void rateUsNo();
  void rateUs();
};

}  // namespace hb
