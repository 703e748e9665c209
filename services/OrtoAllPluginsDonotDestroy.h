// Sits on the scene object that carries the publisher services and keeps it
// across scene loads; its _domianNameURL picks the configuration server.
#pragma once

#include "engine/core/Reflection.h"
#include "services/DomainName.h"

namespace hb {

class OrtoAllPluginsDonotDestroy : public Component {
  HB_COMPONENT(OrtoAllPluginsDonotDestroy)
 public:
  // The registered component, else the first in the loaded scenes; may be null.
  static OrtoAllPluginsDonotDestroy* instance();
  // The server in use: a --domain setting wins over the scene's choice;
  // NONE without a services object.
  static DomainName SelectedDomain();

  // A scene that leaves it out gets the default server; NONE names none.
  DomainName _domianNameURL = DomainName::TARVO_DOT_COM;

  void Awake() override;
  void Start() override;
};

}  // namespace hb
