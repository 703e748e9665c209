// A headless engine carrying the publisher-services object, pointed at an
// in-process configuration server when a test needs one.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/Log.h"
#include "engine/kit/ads/MobileAdsSdk.h"
#include "engine/kit/ads/PlacementAdsSdk.h"
#include "services/OrtoServices.h"
#include "support/TestEngine.h"

namespace hb::test {

struct ServicesScene {
  std::string domain = "TARVO_DOT_COM";
  bool ads = true;
  bool analytics = false;
  bool adsAllEnabled = false;  // designer value of _AllEnabled
  // Has to start with a comma, as it is pasted right behind the last component; extraObjects needs
  // one for the same reason.
  std::string extraComponents;  // appended to the services object's components
  std::string extraObjects;     // appended to the scene's objects

  // Builds the scene by joining text, with the ads component ahead of analytics and the extras
  // last. Nothing is escaped, so a quote or backslash in domain would break the document. Objects
  // in extraObjects become siblings of OrtoServices, not children.
  std::string Json() const {
    std::string comps = R"({"type":"OrtoAllPluginsDonotDestroy","fields":{"_domianNameURL":")" + domain +
                        R"("}},{"type":"OrtoLogsManager"})";
    if (ads)
      comps += std::string(R"(,{"type":"OrtoAdsManager","fields":{"_AllEnabled":)") +
               (adsAllEnabled ? "true" : "false") + "}}";
    if (analytics) comps += R"(,{"type":"OrtoAnalyticsManager"})";
    comps += extraComponents;
    return R"({"objects":[{"name":"OrtoServices","components":[)" + comps + "]}" + extraObjects + "]}";
  }
};

class ServicesTest : public ::testing::Test {
 protected:
  // The time-outs and load times are set here, before a test loads its scene, so they already hold
  // when the components start.
  explicit ServicesTest(EngineConfig cfg = TestConfig()) : t(std::move(cfg)) {
    services().settings.configTimeoutSeconds = 2;
    // Fast networks: loads finish within a few frames.
    t.engine().Get<MobileAdsSdk>()->settings.loadSeconds = 0.05;
    t.engine().Get<PlacementAdsSdk>()->settings.loadSeconds = 0.05;
  }

  OrtoServices& services() { return *t.engine().Get<OrtoServices>(); }
  // Sets or replaces the address behind one domain. The default member matches the default domain
  // of ServicesScene, so a test that changes one has to change the other. Call it before the first
  // frame, when the configuration is fetched.
  void PointAt(const std::string& baseUrl, DomainName member = DomainName::TARVO_DOT_COM) {
    services().settings.domainUrls[member] = baseUrl;
  }
  // A failed load is a fatal failure, but it ends only this method; the calling test runs on.
  void LoadScene(const ServicesScene& scene) {
    std::string err;
    ASSERT_TRUE(t.Load(scene.Json(), &err)) << err;
  }
  bool Logged(std::string_view text) const { return t_log().Contains(text); }
  // Matches part of a line's text, and only in lines logged as errors.
  bool LoggedError(std::string_view text) const {
    for (const auto& l : t_log().lines())
      if (l.error && l.text.find(text) != std::string::npos) return true;
    return false;
  }
  // Counts lines, not occurrences: a line that holds the text twice adds one.
  size_t CountLogged(std::string_view text) const {
    size_t n = 0;
    for (const auto& l : t_log().lines())
      if (l.text.find(text) != std::string::npos) ++n;
    return n;
  }
  // TestEngine::log() is not const, so the cast lets the const helpers here read the log; they do
  // not change it.
  const Log& t_log() const { return const_cast<TestEngine&>(t).log(); }
  // The whole log as one string for failure messages, with error lines marked "E".
  std::string AllLog() const {
    std::string s;
    for (const auto& l : t_log().lines()) s += (l.error ? "E " : "  ") + l.text + "\n";
    return s;
  }

  TestEngine t;
};

// A content directory of its own (for packaged documents a test controls).
inline std::string ContentDirWith(const std::string& name, const std::string& adsData, const std::string& analyticsData) {
  namespace fs = std::filesystem;
  // The same name gives the same folder, which is wiped first, so tests that may run at the same
  // time need different names.
  fs::path dir = fs::temp_directory_path() / ("hb-services-" + name);
  fs::remove_all(dir);
  fs::create_directories(dir / "resources");
  // An empty string writes no file, so the test sees a missing document and not an empty one.
  if (!adsData.empty()) std::ofstream(dir / "resources" / "AdsData.json") << adsData;
  if (!analyticsData.empty()) std::ofstream(dir / "resources" / "AnalyticsData.json") << analyticsData;
  return dir.string();
}

}  // namespace hb::test
