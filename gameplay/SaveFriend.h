// A trapped friend: the player's touch frees it (the trapped model gives way
// to the freed one and its minimap icon goes).
#pragma once

#include "engine/core/Reflection.h"

namespace hb {

class MinimapMarker;

class SaveFriend : public Component {
  HB_COMPONENT(SaveFriend)
 public:
  Ref<MinimapMarker> fakeElephant_Icon;
  Ref<GameObject> fakeElephant;  // the trapped model
  Ref<GameObject> realElephant;  // the freed model

  void OnTriggerEnter(Collider& other) override;
};

}  // namespace hb
