#include "services/OrtoAllPluginsDonotDestroy.h"

#include "engine/core/TypeBuilder.h"
#include "services/OrtoServices.h"
#include "services/ServiceInstance.h"

namespace hb {

OrtoAllPluginsDonotDestroy* OrtoAllPluginsDonotDestroy::instance() {
  OrtoServices* s = RunningService<OrtoServices>();
  return s ? FindSingleInstance(*s, s->plugins) : nullptr;
}

DomainName OrtoAllPluginsDonotDestroy::SelectedDomain() {
  if (OrtoServices* s = RunningService<OrtoServices>(); s && s->settings.domain) return *s->settings.domain;
  OrtoAllPluginsDonotDestroy* p = instance();
  return p ? p->_domianNameURL : DomainName::NONE;
}

void OrtoAllPluginsDonotDestroy::Awake() {
  if (OrtoServices* s = ServicesOf(*this); s && !s->plugins) s->plugins = Ref<OrtoAllPluginsDonotDestroy>(this);
}

void OrtoAllPluginsDonotDestroy::Start() { engine().world().DontDestroyOnLoad(gameObject()); }

HB_REGISTER(OrtoAllPluginsDonotDestroy) {
  t.Field("_domianNameURL", &OrtoAllPluginsDonotDestroy::_domianNameURL);
  t.ExecutionOrder(-200);
}

}  // namespace hb
