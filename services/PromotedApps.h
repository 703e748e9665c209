// What the cross-promotion banner, icon and interstitial share: following an
// app list the server delivers, showing one promoted app and opening its page.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Signal.h"
#include "services/AppDetails.h"
#include "services/OrtoServices.h"

namespace hb {

class Button;
class Image;

using AppListSignal = Signal<const std::vector<AppDetails>&>;

// Subscribes once; the handler is dropped with a destroyed listener.
template <class T>
void ListenForApps(AppListSignal OrtoServices::*which, ScopedConnection& sub, T& self,
                   void (T::*handler)(const std::vector<AppDetails>&)) {
  OrtoServices* s = OrtoServices::Current();
  if (!s || sub.connected()) return;
  sub = (s->*which).Connect([ref = Ref<T>(&self), handler](const std::vector<AppDetails>& apps) {
    if (T* t = ref.get()) (t->*handler)(apps);
  });
}

Image* ButtonImage(const Ref<Button>& button);

// Puts the app's picture on `icon` (which may be null) and remembers its link
// and package.
void ShowPromotedApp(const AppDetails& app, Image* icon, std::string& url, std::string& package);

// Counts the click and opens the app's page, where it has one.
void OpenPromotedApp(const std::string& clickEvent, const std::string& url);

}  // namespace hb
