// Switches the enemies of the level being played on (the health pickup of
// the nearly-dead levels calls it).
#pragma once

#include <vector>

#include "engine/core/Reflection.h"

namespace hb {

class EnableEnemies : public Component {
  HB_COMPONENT(EnableEnemies)
 public:
  struct Enemies {
    std::vector<Ref<GameObject>> enemies;
    static void Reflect(TypeBuilder<Enemies>& t);
  };

  static inline Ref<EnableEnemies> instance;  // this scene's; a duplicate removes itself

  std::vector<Enemies> enemiesList;  // by level
  int levelNum = 0;

  void EnableAllEnemies();
  void Singleton();

  void Start() override;
};

}  // namespace hb
