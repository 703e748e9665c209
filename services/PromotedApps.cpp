#include "services/PromotedApps.h"

#include "engine/core/Application.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "services/OrtoAnalyticsManager.h"

namespace hb {

Image* ButtonImage(const Ref<Button>& button) {
  return button ? button->gameObject()->GetComponent<Image>() : nullptr;
}

void ShowPromotedApp(const AppDetails& app, Image* icon, std::string& url, std::string& package) {
  if (icon) icon->sprite = app.icon;
  url = app.url;
  package = app.packageName;
}

void OpenPromotedApp(const std::string& clickEvent, const std::string& url) {
  OrtoAnalyticsManager::Instance()->LogEvent(clickEvent);
  if (!url.empty()) Application::OpenURL(url);
}

}  // namespace hb
