#include "services/OrtoLogsManager.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/TypeBuilder.h"
#include "services/OrtoAdsManager.h"
#include "services/OrtoServices.h"
#include "services/ServiceInstance.h"

namespace hb {

OrtoLogsManager* OrtoLogsManager::Instance() {
  OrtoServices* s = RunningService<OrtoServices>();
  if (!s) return nullptr;
  bool known = static_cast<bool>(s->logsManager);
  OrtoLogsManager* m = FindSingleInstance(*s, s->logsManager);
  if (m && !known) m->engine().world().DontDestroyOnLoad(m->gameObject());
  return m;
}

void OrtoLogsManager::Awake() {
  if (OrtoServices* s = ServicesOf(*this); s && !s->logsManager) s->logsManager = Ref<OrtoLogsManager>(this);
}

bool OrtoLogsManager::Enabled() { return OrtoAdsManager::Instance()->_OrtoLogs; }

static void Write(bool error, std::string_view cls, std::string_view msg) {
  // Tested first, so a closed gate costs no string building.
  if (!OrtoLogsManager::Enabled()) return;
  std::string line = "OrtoLogsManager: ";
  line += cls;
  line += ": ";
  line += msg;
  if (error) Log::Error(line);
  else Log::Info(line);
}

void OrtoLogsManager::DebugLog(const Component& c, std::string_view m) { Write(false, c.type().name, m); }
void OrtoLogsManager::DebugLogError(const Component& c, std::string_view m) { Write(true, c.type().name, m); }
void OrtoLogsManager::DebugLog(std::string_view cls, std::string_view m) { Write(false, cls, m); }
void OrtoLogsManager::DebugLogError(std::string_view cls, std::string_view m) { Write(true, cls, m); }

HB_REGISTER(OrtoLogsManager) {}

}  // namespace hb
