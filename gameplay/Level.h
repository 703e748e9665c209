// The vehicles of a driving level. When it wakes it brings out every vehicle
// after the first and hides their parking spots, and starts the level's
// session afresh; on its first frame it tells the session how many there are.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Reflection.h"

namespace hb {

class Level : public Component {
  HB_COMPONENT(Level)
 public:
  struct CarsData {
    std::string Name;  // designer label
    Ref<GameObject> Vehicle;
    Ref<GameObject> StartingPoint;
    Ref<GameObject> Parking;  // the vehicle's parking spot

    static void Reflect(TypeBuilder<CarsData>& t);
  };

  static inline Ref<Level> instance;  // the last one woken

  std::vector<CarsData> levelthing;
  Ref<GameObject> ParkingSprite;  // parking indicator, kept for the driving levels

  // A copy of the current vehicle's record; an empty record when the table
  // has none for it.
  CarsData getlevelThings() const;

  void Awake() override;
  void Start() override;
};

}  // namespace hb
