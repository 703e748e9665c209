// Keys of the analytics document and the packaged document name.
#pragma once

namespace hb {

struct OrtoAnalyticConstants {
  static constexpr const char* FILE_PATH_AnalyticData = "AnalyticsData";
  static constexpr const char* KEY_AnalyticsEnabled = "AnalyticsEnabled";
  static constexpr const char* KEY_DebugMode = "DebugMode";
  static constexpr const char* KEY_AnalyticsIDs = "AnalyticsIDs";
  static constexpr const char* KEY_Flurry = "Flurry";
  static constexpr const char* KEY_FlurryID = "FlurryID";
  static constexpr const char* KEY_OneSignalID = "OneSignalID";
};

}  // namespace hb
