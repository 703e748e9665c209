/*
 * Registers the component that names the configuration server and keeps its object across scene
 * loads. Awake stores it in the services object, where instance() looks for it on behalf of
 * SelectedDomain().
 */
#include "services/OrtoAllPluginsDonotDestroy.h"

#include "engine/core/TypeBuilder.h"
#include "services/OrtoServices.h"
#include "services/ServiceInstance.h"

namespace hb {

OrtoAllPluginsDonotDestroy* OrtoAllPluginsDonotDestroy::instance() {
  OrtoServices* s = OrtoServices::Current();
  return s ? FindSingleInstance(s->plugins) : nullptr;
}

DomainName OrtoAllPluginsDonotDestroy::SelectedDomain() {
  // With an override the component is not looked up at all, so this also works in a scene without
  // one.
  if (OrtoServiceSettings* settings = OrtoServiceSettings::Current(); settings && settings->domain)
    return *settings->domain;
  OrtoAllPluginsDonotDestroy* p = instance();
  return p ? p->_domianNameURL : DomainName::NONE;
}

void OrtoAllPluginsDonotDestroy::Awake() {
  // The first copy stays registered; a later one does not replace it.
  if (OrtoServices* s = OrtoServices::Current(); s && !s->plugins) s->plugins = Ref<OrtoAllPluginsDonotDestroy>(this);
}

void OrtoAllPluginsDonotDestroy::Start() { engine().world().DontDestroyOnLoad(gameObject()); }

HB_REGISTER(OrtoAllPluginsDonotDestroy) {
  t.Field("_domianNameURL", &OrtoAllPluginsDonotDestroy::_domianNameURL);
  t.ExecutionOrder(-200);
}

}  // namespace hb
