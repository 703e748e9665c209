/*
 * Small helpers for the promotion views that tolerate a missing button, panel or picture by doing
 * nothing for it.
 */
#include "services/PromotedApps.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "services/OrtoAnalyticsManager.h"

namespace hb {

void ListenForClicks(const Ref<Button>& button, std::function<void()> call) {
  if (Button* b = button.get()) b->AddListener(std::move(call));
}

void SetPanelScale(const Ref<GameObject>& panel, float s) {
  if (GameObject* p = panel.get()) p->transform()->SetLocalScale({s, s, s});
}

Image* ButtonImage(const Ref<Button>& button) {
  // The null returned for a missing button can go straight to ShowPromotedApp, which then skips
  // the picture.
  return button ? button->gameObject()->GetComponent<Image>() : nullptr;
}

void ShowPromotedApp(const AppDetails& app, Image* icon, std::string& url, std::string& package) {
  if (icon) icon->sprite = app.icon;
  url = app.url;
  package = app.packageName;
}

void OpenPromotedApp(const std::string& clickEvent, const std::string& url) {
  // Logged before the link is checked, so a click on an app without a page still counts.
  OrtoAnalyticsManager::Instance()->LogEvent(clickEvent);
  if (!url.empty()) Application::OpenURL(url);
}

}  // namespace hb
