// Conversions between the documents' texts and the mediation vocabularies, and
// to the mobile network's sizes and positions. All comparisons are exact.
#pragma once

#include <string>
#include <string_view>

#include "engine/kit/ads/MobileAdFormat.h"
#include "engine/kit/ads/PlacementAdsSdk.h"
#include "services/AdNetworkName.h"
#include "services/BannerPosition.h"
#include "services/BannerSize.h"
#include "services/DomainName.h"
#include "services/PlaceholderName.h"

namespace hb {

struct OrtoUtils {
  // Base URL ending in "/" (a --domain-url setting wins), or "" for NONE.
  static std::string GetDomainStringFromEnum(DomainName domain);
  static AdNetworkName GetNetworkNameEnumFromString(std::string_view text);
  static PlaceholderName GetPlaceholderNameEnumFromString(std::string_view text);
  static BannerPosition GetBannerPositionEnumFromString(std::string_view text);
  static BannerSize GetBannerSizeEnumFromString(std::string_view text);
  static MobileAdSize GetAdmobBannerSizeFromOrtoBannerSize(BannerSize size);
  static MobileAdPosition GetAdmobBannerPosFromOrtoBannerPos(BannerPosition position);
  static PlacementBannerPosition GetUnityBannerPosFromOrtoBannerPos(BannerPosition position);
  // A package name as one URL path segment (RFC 3986 unreserved kept).
  static std::string EncodePathSegment(std::string_view text);
  // The cache-defeating value of "?random=": a number in [0, 100).
  static std::string RandomQueryValue();
  // A file on the configuration server: folder + the name as one path segment
  // + "?random=", so that every start fetches it afresh.
  static std::string FileURL(const std::string& folder, std::string_view file);
};

}  // namespace hb
