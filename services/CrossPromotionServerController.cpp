#include "services/CrossPromotionServerController.h"

#include "engine/core/Application.h"
#include "engine/core/Coroutine.h"
#include "engine/core/Log.h"
#include "engine/core/TypeBuilder.h"
#include "engine/http/HttpClient.h"
#include "engine/image/Bitmap.h"
#include "engine/image/ImageDecoder.h"
#include "engine/json/JsonNode.h"
#include "engine/render/Sprite.h"
#include "services/OrtoAllPluginsDonotDestroy.h"
#include "services/OrtoLogsManager.h"
#include "services/OrtoServices.h"
#include "services/OrtoUtils.h"
#include "services/ServiceInstance.h"

namespace hb {

namespace {
// A picture covering its whole (already scaled) texture, pivot at the centre.
std::shared_ptr<Sprite> ToSprite(Bitmap scaled) {
  auto tex = std::make_shared<Texture>();
  tex->width = scaled.width;
  tex->height = scaled.height;
  tex->rgba = std::move(scaled.rgba);
  tex->revision = 1;
  auto sprite = Sprite::FromTexture(std::move(tex));
  sprite->pivot = {0.5f, 0.5f};
  return sprite;
}
}  // namespace

// Loader needs the store address for its links, so it is set here, before any download begins. A
// value already in the field is overwritten.
void CrossPromotionServerController::Awake() {
  platform = "Android";
  storeBaseURL = googleStoreBaseURL;
}

void CrossPromotionServerController::OnEnable() {
  // The lists are downloaded once per run, by the controller on the services
  // object that survives scene loads; a copy in a scene loaded later (whose
  // object goes at the end of its first frame) must not query the server.
  if (OrtoServices* s = ServicesOf(*this)) {
    if (CrossPromotionServerController* held = s->crossPromoServer.get(); held && held != this && IsSceneComponent(*held))
      return OrtoLogsManager::DebugLog(*this, "Lists already downloaded by the surviving services: no second download");
    s->crossPromoServer = Ref<CrossPromotionServerController>(this);
  }
  baseURL = OrtoUtils::GetDomainStringFromEnum(OrtoAllPluginsDonotDestroy::SelectedDomain());
  if (baseURL.empty()) return OrtoLogsManager::DebugLogError(*this, "Dear Developer Select Domain Name For Cross Promotion");
  baseURL += "CrossPromotion/";
  StartCoroutine(GroupSequence());
}

std::shared_ptr<HttpOperation> CrossPromotionServerController::Get(const std::string& url) {
  OrtoServices* s = ServicesOf(*this);
  HttpRequest request;
  request.url = url;
  return s->http().GetAsync(std::move(request));
}

Task CrossPromotionServerController::GroupSequence() {
  if (!ServicesOf(*this)) co_return;
  std::string id = OrtoUtils::EncodePathSegment(Application::identifier());
  auto groupOp = Get(baseURL + controllerName + id);
  while (!groupOp->IsDone()) co_await NextFrame{};
  auto switchOp = Get(baseURL + controllerName2 + id);
  while (!switchOp->IsDone()) co_await NextFrame{};
  const HttpResponse& first = groupOp->Response();
  if (!first.ok()) {
    OrtoLogsManager::DebugLogError(*this, first.error);
    co_return;
  }
  group = first.body;
  IsEnabled = switchOp->Response().ok() ? switchOp->Response().body : "";
  if (group.find("Group") == std::string::npos) {
    OrtoLogsManager::DebugLogError(*this, "Package name missmatch");
    co_return;
  }
  if (IsEnabled != "1") {
    OrtoLogsManager::DebugLog(*this, "Cross Promotion Is Disabled From Server Side");
    co_return;
  }
  co_await ListSequence();
}

Task CrossPromotionServerController::ListSequence() {
  // The random value varies the address, so a cache keyed on the full address is unlikely to
  // answer with an old list.
  auto op = Get(baseURL + packagesURL + "?random=" + OrtoUtils::RandomQueryValue());
  while (!op->IsDone()) co_await NextFrame{};
  const HttpResponse& res = op->Response();
  if (!res.ok()) {
    Log::Info(res.error);
    co_return;
  }
  std::optional<JsonNode> doc = JsonNode::Parse(res.body);
  // Text that does not parse becomes a default node and ends in the same array check as a wrong
  // type.
  JsonNode list = doc ? (*doc)[group] : JsonNode();
  if (!list.IsArray()) {
    OrtoLogsManager::DebugLogError(*this, "Cross promotion list has no array for " + group);
    co_return;
  }
  std::vector<std::string> packages;
  // Entries that are not text, or are empty, are dropped before the limit is applied, so they use
  // up no places.
  for (const JsonNode& e : list.Elements())
    if (e.IsString() && !e.AsString().empty()) packages.push_back(e.AsString());
  // Of 40 names the first 32 stay. The game's own package is skipped only later, in Loader, so it
  // still takes a place here.
  if (packages.size() > kMaxPromotedGames) {
    OrtoLogsManager::DebugLogError(*this, "Cross promotion list cut to " + std::to_string(kMaxPromotedGames) + " games");
    packages.resize(kMaxPromotedGames);
  }
  // Each loader gets its own copy of the names, since this coroutine ends without waiting for
  // them.
  StartCoroutine(Loader(Kind::Icons, packages));
  StartCoroutine(Loader(Kind::Interstitials, packages));
  StartCoroutine(Loader(Kind::Banners, packages));
}

Task CrossPromotionServerController::Loader(Kind kind, std::vector<std::string> packages) {
  const char* startLine = kind == Kind::Icons           ? "icon Loading start For Package .... "
                          : kind == Kind::Interstitials ? "interstitial Loading start For Package .... "
                                                        : "Banner Loading start For Package .... ";
  const char* errorLine = kind == Kind::Icons           ? "Load Cross Promo Icon Error: "
                          : kind == Kind::Interstitials ? "LoadInterstitials: "
                                                        : "Load Cross Promo Banner Error: ";
  const std::string& folder = kind == Kind::Icons ? iconsURL : kind == Kind::Interstitials ? InterStitialURL : BannerURL;
  const std::string& ext =
      kind == Kind::Icons ? iconsExtention : kind == Kind::Interstitials ? InterStitialExtention : BannerExtention;
  std::vector<AppDetails> loaded;
  std::string own = Application::identifier();
  for (const std::string& package : packages) {
    if (package == own) continue;
    OrtoLogsManager::DebugLog(*this, startLine + package);
    auto op = Get(OrtoUtils::FileURL(baseURL + folder, package + ext));
    while (!op->IsDone()) co_await NextFrame{};
    const HttpResponse& res = op->Response();
    if (!res.ok()) {
      OrtoLogsManager::DebugLog(*this, errorLine + res.error);
      continue;
    }
    // Decoded on the engine's worker; this loader waits for it frame by frame
    // so the list keeps the server's order.
    std::shared_ptr<ImageJob> decode = DecodePicture(res.body);
    op.reset();
    while (!decode->IsDone()) co_await NextFrame{};
    if (!decode->Result()) {
      OrtoLogsManager::DebugLog(*this, errorLine + ("picture refused: " + decode->Error()));
      continue;
    }
    loaded.emplace_back(storeBaseURL + OrtoUtils::EncodePathSegment(package), ToSprite(*decode->Result()), package);
  }
  OrtoServices* s = ServicesOf(*this);
  if (loaded.empty() || !s) co_return;
  if (kind == Kind::Icons) s->onCrossPromoIconLoaded.Fire(loaded);
  else if (kind == Kind::Interstitials) s->onInterstitialLoaded.Fire(loaded);
  else s->onCrossPromoBannerLoaded.Fire(loaded);
}

std::shared_ptr<ImageJob> CrossPromotionServerController::DecodePicture(const std::string& bytes) {
  if (ImageDecoder* decoder = ImageDecoder::Of(engine())) return decoder->Decode(bytes, PictureRequest());
  // An engine without the image service: decode here, under the same limits.
  ImageDecoder here(false);
  auto job = here.Decode(bytes, PictureRequest());
  here.FrameBegin();
  return job;
}

HB_REGISTER(CrossPromotionServerController) {
  using C = CrossPromotionServerController;
  // These fields can be reached by name through reflection; CrossPromotionApps is not among them.
  t.Field("googleStoreBaseURL", &C::googleStoreBaseURL)
      .Field("appStoreBaseURL", &C::appStoreBaseURL)
      .Field("storeBaseURL", &C::storeBaseURL)
      .Field("platform", &C::platform)
      .Field("baseURL", &C::baseURL)
      .Field("packagesURL", &C::packagesURL)
      .Field("controllerName", &C::controllerName)
      .Field("controllerName2", &C::controllerName2)
      .Field("iconsURL", &C::iconsURL)
      .Field("iconsExtention", &C::iconsExtention)
      .Field("InterStitialURL", &C::InterStitialURL)
      .Field("InterStitialExtention", &C::InterStitialExtention)
      .Field("BannerURL", &C::BannerURL)
      .Field("BannerExtention", &C::BannerExtention)
      .Field("group", &C::group)
      .Field("IsEnabled", &C::IsEnabled);
}

}  // namespace hb
