/*
 * Forwards a button press to the analytics manager with the pressed object's name as the event
 * name; a null button sends nothing.
 */
#include "services/OrtoAnalyticsDemo.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeBuilder.h"
#include "services/OrtoAnalyticsManager.h"

namespace hb {

void OrtoAnalyticsDemo::FlurryEventsBtnClick(GameObject* button) {
  if (button) OrtoAnalyticsManager::Instance()->LogEvent(button->name());
}

HB_REGISTER(OrtoAnalyticsDemo) { t.Method("FlurryEventsBtnClick", &OrtoAnalyticsDemo::FlurryEventsBtnClick); }

}  // namespace hb
