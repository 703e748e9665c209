// The cross-promotion list: served from a loopback configuration server to
// a live controller, which then fetches each listed game's pictures and
// hands them to the promotion components of the scene.
#include <stb/stb_image_write.h>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/SceneLoader.h"
#include "services/OrtoServices.h"
#include "tests/support/LocalHttpServer.h"

namespace {

// In the field values a path such as "/IconPanel/IconButton" names an object and the part after
// "#" picks one component on it, so renaming an object here means changing the paths too. The
// domain field names the same entry whose address the target replaces with the loopback server's.
constexpr const char* kScene = R"({"objects":[
  {"name":"OrtoServices","components":[{"type":"OrtoAllPluginsDonotDestroy","fields":{"_domianNameURL":"TARVO_DOT_COM"}},
     {"type":"OrtoLogsManager"}]},
  {"name":"CrossPromo","components":[{"type":"CrossPromotionServerController"},
     {"type":"CrossPromoInterstitial","fields":{"_interstitialPanel":"/InterPanel","_adImage":"/InterPanel#Image"}},
     {"type":"CrossPromoClientController","fields":{"_crossPromoBtn":"/IconPanel/IconButton#Button","_Bagde":"/IconPanel/Badge#Image",
        "_CrossPromoPannel":"/IconPanel","_hideButton":"/IconPanel/Close","_crossPromoModel":[
          {"_screenName":"MainMenu","hideButtonShowstatus":"YES","iconPosition":[10,20,0],"iconSize":[80,80]}]}},
     {"type":"CrossPromoBanner","fields":{"_crossPromoBtn":"/BannerPanel/BannerButton#Button","_CrossPromoPannel":"/BannerPanel"}}]},
  {"name":"InterPanel","active":false,"components":[{"type":"Image"}]},
  {"name":"IconPanel","children":[{"name":"IconButton","components":[{"type":"Button"},{"type":"Image"}]},
     {"name":"Badge","components":[{"type":"Image"}]},{"name":"Close"}]},
  {"name":"BannerPanel","children":[{"name":"BannerButton","components":[{"type":"Button"},{"type":"Image"}]}]}]})";

// Encodes a 4 by 4 picture in memory: 4 * 4 * 3 = 48 bytes, all 180, with rows 4 * 3 = 12 bytes
// apart. Being a real PNG, it lets the picture downloads go on to decoding.
std::string TinyPng() {
  std::vector<unsigned char> px(4 * 4 * 3, 180);
  std::string out;
  // The callback appends, so the result is whole however many pieces the encoder hands over.
  stbi_write_png_to_func(
      [](void* ctx, void* data, int size) {
        static_cast<std::string*>(ctx)->append(static_cast<const char*>(data), static_cast<size_t>(size));
      },
      &out, 4, 4, 3, px.data(), 4 * 3);
  return out;
}

// One server for the whole run; each input swaps the list it answers with.
class PromoServer {
 public:
  // The picture is encoded before any route exists and is only read afterwards, so its handler
  // takes no lock, unlike the one for the list.
  PromoServer() : picture_(TinyPng()) {
    // The group and enable answers stay fixed, which leaves the list as the only thing that varies
    // between inputs.
    server_.Get("/CrossPromotion/GroupsController.php",
                [this](const httplib::Request&, httplib::Response& res) {
                  res.set_content("Group1", "text/plain");
                  ++served_;
                });
    server_.Get("/CrossPromotion/EnableController.php",
                [this](const httplib::Request&, httplib::Response& res) {
                  res.set_content("1", "text/plain");
                  ++served_;
                });
    server_.Get("/CrossPromotion/MoreApps.json", [this](const httplib::Request&, httplib::Response& res) {
      std::lock_guard<std::mutex> lock(mutex_);
      res.set_content(list_, "application/json");
      ++served_;
    });
    // The pattern accepts any file name in the three folders, so a name made up by the input, say
    // Icons/x, still gets a picture.
    server_.Get("/CrossPromotion/(Icons|Interstitials|Banner)/(.*)",
                [this](const httplib::Request&, httplib::Response& res) {
                  res.set_content(picture_, "image/png");
                  ++served_;
                });
    // Started last, once every route is in place.
    server_.Start();
  }
  // Replaces the list under the lock its handler takes, so a request still running gets the old
  // text or the new one, never a mixture.
  void Answer(std::string list) {
    std::lock_guard<std::mutex> lock(mutex_);
    list_ = std::move(list);
  }
  std::string Url() const { return server_.Url("/"); }
  int served() const { return served_.load(); }

 private:
  hb::test::LocalHttpServer server_;
  std::string picture_;
  std::mutex mutex_;
  std::string list_;
  // Atomic because handlers raise it while the frame loop reads it. It is never reset between
  // inputs, so only a change in it means anything.
  std::atomic<int> served_{0};
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static PromoServer server;
  // Set before the engine exists, so this input's first list request already finds its own text.
  server.Answer(std::string(reinterpret_cast<const char*>(data), size));

  hb::EngineConfig cfg;
  cfg.contentDir = HB_CONTENT_DIR;
  cfg.headless = true;
  cfg.echoLog = false;
  hb::Engine engine(std::move(cfg));
  // Must come before the scene wakes, since components may ask for the address as soon as they
  // start.
  engine.Get<hb::OrtoServices>()->settings.domainUrls[hb::DomainName::TARVO_DOT_COM] = server.Url();
  std::string error;
  // The scene is a constant, so a failed load means the target itself is broken, whatever the
  // input was.
  if (!hb::SceneLoader::Instantiate(engine, hb::Json::parse(kScene), "fuzz.json", error)) __builtin_trap();
  hb::SceneLoader::Wake(engine);

  // Frames until the requests settle: nothing new served for 20 ms (the
  // downloads run on worker threads), two seconds at most.
  double now = 0;
  // No count can equal -1, so the first frame never passes for a quiet one.
  int last = -1, quiet = 0;
  for (int frame = 0; frame < 2000 && quiet < 20; ++frame) {
    now += 1.0 / 60.0;
    engine.Frame(1.0 / 60.0, now);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    const int served = server.served();
    // If the count reaches 7 and stays there, the frame that first sees 7 sets quiet to 0 and the
    // next 20 raise it to 20, ending the loop; an eighth request in between starts the wait again.
    quiet = served == last ? quiet + 1 : 0;
    last = served;
  }
  if (std::getenv("HB_FUZZ_LOG")) {
    for (const auto& line : engine.log().lines()) std::fprintf(stderr, "%s\n", line.text.c_str());
    std::fprintf(stderr, "requests served so far: %d\n", server.served());
  }
  engine.Shutdown();
  return 0;
}
