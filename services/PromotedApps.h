// What the cross-promotion banner, icon and interstitial share: following an
// app list the server delivers, showing one promoted app and opening its page.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "services/AppDetails.h"
#include "services/OrtoServices.h"

namespace hb {

class Button;
class Image;

using AppListNotification = Notification<const std::vector<AppDetails>&>;

// Subscribes once; the handler is dropped with a destroyed listener.
template <class T>
void ListenForApps(AppListNotification OrtoServices::*which, uint64_t& sub, T& self,
                   void (T::*handler)(const std::vector<AppDetails>&)) {
  OrtoServices* s = OrtoServices::Current();
  if (!s || sub) return;
  sub = (s->*which).Subscribe([ref = Ref<T>(&self), handler](const std::vector<AppDetails>& apps) {
    if (T* t = ref.get()) (t->*handler)(apps);
  });
}

void StopListeningForApps(AppListNotification OrtoServices::*which, uint64_t& sub);

Image* ButtonImage(const Ref<Button>& button);

// Puts apps[index] on `icon` (which may be null) and remembers its link and
// package. An index outside the list starts again at the first app.
void ShowPromotedApp(const std::vector<AppDetails>& apps, int& index, Image* icon, std::string& url,
                     std::string& package);

// Counts the click and opens the app's page, where it has one.
void OpenPromotedApp(const std::string& clickEvent, const std::string& url);

}  // namespace hb
