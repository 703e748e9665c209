// What the cross-promotion banner, icon and interstitial share: following an
// app list the server delivers, wiring their button and panel, showing one
// promoted app and opening its page.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Signal.h"
#include "services/AppDetails.h"
#include "services/OrtoServices.h"

namespace hb {

class Button;
class GameObject;
class Image;

using AppListSignal = Signal<const std::vector<AppDetails>&>;

// Subscribes once; the handler is dropped with a destroyed listener.
template <class T>
void ListenForApps(AppListSignal OrtoServices::*which, ScopedConnection& sub, T& self,
                   void (T::*handler)(const std::vector<AppDetails>&)) {
  OrtoServices* s = self.gameObject() ? OrtoServices::Of(self.engine()) : nullptr;
  if (!s || sub.connected()) return;
  sub = (s->*which).Connect([ref = Ref<T>(&self), handler](const std::vector<AppDetails>& apps) {
    if (T* t = ref.get()) (t->*handler)(apps);
  });
}

void ListenForClicks(const Ref<Button>& button, std::function<void()> call);
// Calls (self.*onClick)() at each press of `button` while self lives.
template <class T>
void CallOnClick(const Ref<Button>& button, T& self, void (T::*onClick)()) {
  ListenForClicks(button, [ref = Ref<T>(&self), onClick] {
    if (T* t = ref.get()) (t->*onClick)();
  });
}

Image* ButtonImage(const Ref<Button>& button);
// The promotion panels show and hide by their scale, not their activation.
void SetPanelScale(const Ref<GameObject>& panel, float scale);

// Puts the app's picture on `icon` (which may be null) and remembers its link
// and package.
void ShowPromotedApp(const AppDetails& app, Image* icon, std::string& url, std::string& package);

// Counts the click and opens the app's page, where it has one.
void OpenPromotedApp(const std::string& clickEvent, const std::string& url);

}  // namespace hb
