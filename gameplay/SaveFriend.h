// A trapped friend: the player's touch frees it (the trapped model gives way
// to the freed one and its minimap icon goes).
#pragma once

#include "engine/core/Reflection.h"

namespace hb {

class SaveFriend : public Component {
  HB_COMPONENT(SaveFriend)
 public:
  // The object carrying the friend's minimap marker; any object is accepted,
  // and one without a marker has no icon to remove.
  Ref<GameObject> fakeElephant_Icon;
  Ref<GameObject> fakeElephant;  // the trapped model
  Ref<GameObject> realElephant;  // the freed model

  void OnTriggerEnter(Collider& other) override;
};

}  // namespace hb
