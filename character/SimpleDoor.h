// A hinged door that swings open, away from the character, when a character
// of a listed tag stands in its trigger zone, and shuts a little after the
// character has left. It turns its pivot about the pivot's local up axis.
//
// Every physics step in which it may open starts another opening sequence;
// they run side by side, so a door opens faster the longer someone waits in
// front of it. A listed character staying in the zone while the door closes
// stops it; the next step opens it again from where it stands.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Reflection.h"

namespace hb {

class SimpleDoor : public Component {
  HB_COMPONENT(SimpleDoor)
 public:
  Ref<GameObject> pivot;
  bool autoOpen = true;
  bool autoClose = true;
  float angleOfOpen = 90;   // degrees
  float angleToInvert = 30; // a moving door turns round only this near closed
  float speedClose = 2;     // hundreds of degrees per second
  float speedOpen = 2;
  float timeToClose = 1;    // seconds after leaving
  std::vector<std::string> tagsToOpen{"Player"};

  bool isOpen = false;
  bool isInTransition = false;
  Vector3 currentAngle{0};  // the pivot's local rotation; only y moves
  bool invertAngle = false; // opens toward −angleOfOpen
  bool stop = false;        // abandon the running closing

  Task _Open();
  Task _Close();

  void Start() override;
  void OnTriggerStay(Collider& other) override;
  void OnTriggerExit(Collider& other) override;

 private:
  bool Listed(const GameObject& go) const;
  void SetDirection(bool invert);
  void Apply();
};

}  // namespace hb
