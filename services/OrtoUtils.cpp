#include "services/OrtoUtils.h"

#include <random>
#include <sstream>

#include "engine/core/Enum.h"
#include "engine/core/Log.h"
#include "engine/core/RunningEngine.h"
#include "engine/http/PercentEncode.h"
#include "services/OrtoConstants.h"
#include "services/OrtoServices.h"

namespace hb {

std::string OrtoUtils::GetDomainStringFromEnum(DomainName domain) {
  const char* builtIn = nullptr;
  switch (domain) {
    case DomainName::TARVO_DOT_COM: builtIn = OrtoConstants::KEY_TARVO_DOT_COM; break;
    case DomainName::MERIX_DOT_COM: builtIn = OrtoConstants::KEY_MERIX_DOT_COM; break;
    case DomainName::SOLAN_DOT_COM: builtIn = OrtoConstants::KEY_SOLAN_DOT_COM; break;
    case DomainName::BRUNE_DOT_COM: builtIn = OrtoConstants::KEY_BRUNE_DOT_COM; break;
    default: return "";
  }
  if (OrtoServices* s = RunningService<OrtoServices>()) {
    auto it = s->settings.domainUrls.find(domain);
    if (it != s->settings.domainUrls.end()) {
      std::string url = it->second;
      bool web = url.rfind("https://", 0) == 0 || url.rfind("http://", 0) == 0;
      bool clean = url.find_first_of(" \t\r\n?#") == std::string::npos;
      if (web && clean) {
        if (url.back() != '/') url += '/';
        return url;
      }
      Log::Error("Ignoring domain URL for " + EnumName(domain) + ": not a plain http(s) address: " + url);
    }
  }
  return builtIn;
}

AdNetworkName OrtoUtils::GetNetworkNameEnumFromString(std::string_view t) {
  if (t == OrtoConstants::KEY_Admob) return AdNetworkName::ADMOB;
  if (t == OrtoConstants::KEY_Unity) return AdNetworkName::UNITY;
  if (t == OrtoConstants::KEY_OrtoAds) return AdNetworkName::ORTOADS;
  if (t == OrtoConstants::KEY_Applovin) return AdNetworkName::APPLOVIN;
  if (t == OrtoConstants::KEY_Facebook) return AdNetworkName::FACEBOOK;
  if (t == OrtoConstants::KEY_IronSource) return AdNetworkName::IRONSOURCE;
  if (t == OrtoConstants::KEY_Mopub) return AdNetworkName::MOPUB;
  return AdNetworkName::NONE;  // "Vungle" too: it has no implementation
}

PlaceholderName OrtoUtils::GetPlaceholderNameEnumFromString(std::string_view t) {
  if (t == "NONE") return PlaceholderName::NONE;
  // An unknown word gives an empty optional, which becomes NONE.
  return EnumFromName<PlaceholderName>(t).value_or(PlaceholderName::NONE);
}

BannerPosition OrtoUtils::GetBannerPositionEnumFromString(std::string_view t) {
  if (t == OrtoConstants::KEY_BannerPos_TopLeft) return BannerPosition::TopLeft;
  if (t == OrtoConstants::KEY_BannerPos_TopRight) return BannerPosition::TopRight;
  if (t == OrtoConstants::KEY_BannerPos_BottomCentre) return BannerPosition::Bottom;
  if (t == OrtoConstants::KEY_BannerPos_BottomLeft) return BannerPosition::BottomLeft;
  if (t == OrtoConstants::KEY_BannerPos_BottomRight) return BannerPosition::BottomRight;
  return BannerPosition::Top;  // "TopCentre" and anything else
}

BannerSize OrtoUtils::GetBannerSizeEnumFromString(std::string_view t) {
  if (t == OrtoConstants::KEY_BannerSize_IABBanner) return BannerSize::IABBanner;
  if (t == OrtoConstants::KEY_BannerSize_Leaderboard) return BannerSize::Leaderboard;
  if (t == OrtoConstants::KEY_BannerSize_MediumRectangle) return BannerSize::MediumRectangle;
  if (t == OrtoConstants::KEY_BannerSize_SmartBanner) return BannerSize::SmartBanner;
  return BannerSize::Banner;
}

MobileAdSize OrtoUtils::GetAdmobBannerSizeFromOrtoBannerSize(BannerSize s) {
  switch (s) {
    case BannerSize::Banner: return MobileAdSize::Banner;
    case BannerSize::MediumRectangle: return MobileAdSize::MediumRectangle;
    case BannerSize::IABBanner: return MobileAdSize::IABBanner;
    case BannerSize::Leaderboard: return MobileAdSize::Leaderboard;
    case BannerSize::SmartBanner: return MobileAdSize::SmartBanner;
    default: return MobileAdSize::None;
  }
}

MobileAdPosition OrtoUtils::GetAdmobBannerPosFromOrtoBannerPos(BannerPosition p) {
  int v = static_cast<int>(p);
  // The cast relies on both enums sharing the numbers 0 to 5: 5 passes through, while 6 or -1
  // becomes TopRight. Renumbering either enum would silently shift positions.
  return v >= 0 && v <= 5 ? static_cast<MobileAdPosition>(v) : MobileAdPosition::TopRight;
}

PlacementBannerPosition OrtoUtils::GetUnityBannerPosFromOrtoBannerPos(BannerPosition p) {
  // Matched by name, so the two enums need not share numbers here.
  switch (p) {
    case BannerPosition::Top: return PlacementBannerPosition::TopCenter;
    case BannerPosition::Bottom: return PlacementBannerPosition::BottomCenter;
    case BannerPosition::TopLeft: return PlacementBannerPosition::TopLeft;
    case BannerPosition::TopRight: return PlacementBannerPosition::TopRight;
    case BannerPosition::BottomLeft: return PlacementBannerPosition::BottomLeft;
    case BannerPosition::BottomRight: return PlacementBannerPosition::BottomRight;
    default: return PlacementBannerPosition::TopRight;
  }
}

std::string OrtoUtils::EncodePathSegment(std::string_view text) {
  std::string out = PercentEncodePathSegment(text);
  // "." and ".." survive escaping yet would walk the path; escape them too.
  if (out == "." || out == "..") return out == "." ? "%2E" : "%2E%2E";
  return out;
}

std::string OrtoUtils::RandomQueryValue() {
  // Seeded once per thread, so concurrent callers share no generator state and need no lock.
  thread_local std::mt19937 rng{std::random_device{}()};
  std::uniform_real_distribution<double> dist(0.0, 100.0);
  std::ostringstream out;
  // Default stream precision keeps six significant digits: 12.345678 is sent as 12.3457.
  out << dist(rng);
  return out.str();
}

std::string OrtoUtils::FileURL(const std::string& folder, std::string_view file) {
  // Only the name is escaped; folder goes in as given and must already end in a slash.
  return folder + EncodePathSegment(file) + "?random=" + RandomQueryValue();
}

}  // namespace hb
