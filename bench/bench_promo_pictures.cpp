// What one downloaded promotion picture may cost under the limits the game
// ships (CrossPromotionServerController::PictureRequest): decoded, scaled to
// 100 x 100, or refused. The worst a server can send is a picture just
// inside the limits; the costly ones beyond them must be refused cheaply.
// The decode runs on the engine's image worker, so the main thread pays only
// for queueing it (BM_QueuePromoPicture).
//
//   bench_promo_pictures --write-server DIR costly|limit|small
// writes a folder for tools/config-server/config_server.py that promotes 32
// games, each with pictures of that kind, for measuring the whole game:
// costly — a 4096 x 4096 PNG icon, 4096 x 4096 JPEGs of 1000 scans;
// limit — the worst inside the limits: a 2048 x 2048 PNG icon, a 2048 x 2048
// interstitial of 1000 scans (refused at the 65th), a 64-scan banner;
// small — a 100 x 100 icon and 200 x 100 JPEGs.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "Budget.h"
#include "engine/image/ImageDecoder.h"
#include "support/PictureMaker.h"
#include "services/CrossPromotionServerController.h"

// Budgets are about 3x what this machine measured (15 cores, busy).
// Inside the limits: an icon 0.03 ms, a phone-sized interstitial 1.6 ms, the
// worst progressive JPEG (4 Mpx, 64 scans) 23-34 ms, the largest PNG (4 Mpx)
// 75-80 ms, most of it the scaling.
static hb::bench::Budget b1("BM_PromoPicture/small_icon", 100'000);
static hb::bench::Budget b2("BM_PromoPicture/phone_interstitial", 5'000'000);
static hb::bench::Budget b3("BM_PromoPicture/progressive_at_limit", 100'000'000);
static hb::bench::Budget b4("BM_PromoPicture/png_at_limit", 250'000'000);
// Beyond them: 1000 scans refused after the 64th, 17 ms; 4096 x 4096 refused
// on the header, 2 us for the JPEG, 0.11 ms for the PNG (its chunk checksums).
static hb::bench::Budget b5("BM_PromoPicture/progressive_1000_scans", 60'000'000);
static hb::bench::Budget b6("BM_PromoPicture/progressive_4096", 20'000);
static hb::bench::Budget b7("BM_PromoPicture/png_4096", 400'000);
// The main thread's share of a costly picture (62 KB): a copy of the bytes
// and a queue entry, 5 us.
static hb::bench::Budget b8("BM_QueuePromoPicture", 20'000);

namespace {

using hb::CrossPromotionServerController;
using namespace hb::test;

enum Case {
  kSmallIcon,
  kPhoneInterstitial,
  kProgressiveAtLimit,
  kPngAtLimit,
  kProgressive1000Scans,
  kProgressive4096,
  kPng4096,
};

const std::string& Picture(int which) {
  static std::string cache[7];
  std::string& p = cache[which];
  if (!p.empty()) return p;
  switch (which) {
    case kSmallIcon: p = FlatPng(100, 100); break;
    case kPhoneInterstitial: p = BaselineJpeg(1080, 1920); break;
    case kProgressiveAtLimit: p = ProgressiveJpeg(2048, 2048, CrossPromotionServerController::kMaxPictureScans); break;
    case kPngAtLimit: p = FlatPng(2048, 2048); break;
    case kProgressive1000Scans: p = ProgressiveJpeg(2048, 2048, 1000); break;
    // Refused on its header: the scans behind it never matter.
    case kProgressive4096: p = ProgressiveJpeg(4096, 4096, 20); break;
    case kPng4096: p = FlatPng(4096, 4096); break;
  }
  return p;
}

// Whether the shipped request is to accept this picture.
constexpr bool kAccepted[] = {true, true, true, true, false, false, false};

void BM_PromoPicture(benchmark::State& state, int which) {
  const std::string& bytes = Picture(which);
  hb::ImageDecoder decoder(false);  // decoded right here, as the worker would
  for (auto _ : state) {
    auto job = decoder.Decode(bytes, CrossPromotionServerController::PictureRequest());
    decoder.FrameBegin();
    if (!job->IsDone() || bool(job->Result()) != kAccepted[which]) {
      state.SkipWithError(("unexpected outcome: " + job->Error()).c_str());
      break;
    }
  }
  state.counters["file_KB"] = double(bytes.size()) / 1024;
}
BENCHMARK_CAPTURE(BM_PromoPicture, small_icon, kSmallIcon)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PromoPicture, phone_interstitial, kPhoneInterstitial)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PromoPicture, progressive_at_limit, kProgressiveAtLimit)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PromoPicture, png_at_limit, kPngAtLimit)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PromoPicture, progressive_1000_scans, kProgressive1000Scans)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PromoPicture, progressive_4096, kProgressive4096)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PromoPicture, png_4096, kPng4096)->Unit(benchmark::kMillisecond);

void BM_QueuePromoPicture(benchmark::State& state) {
  const std::string& bytes = Picture(kProgressive1000Scans);
  hb::ImageDecoder decoder;
  for (auto _ : state) {
    // Released at once: the worker skips what nobody waits for, so the
    // queue never grows behind the benchmark.
    auto job = decoder.Decode(bytes, CrossPromotionServerController::PictureRequest());
    benchmark::DoNotOptimize(job.get());
  }
}
BENCHMARK(BM_QueuePromoPicture);

int WriteServer(const std::filesystem::path& root, const std::string& kind) {
  namespace fs = std::filesystem;
  const std::string app = "com.hoofbeat.game";
  std::string list = "\"" + app + "\"";
  for (int i = 0; i < 32; ++i) list += ",\"com.hoofbeat.promo" + std::to_string(i) + "\"";
  std::string icon = FlatPng(100, 100), inter = BaselineJpeg(200, 100), banner = inter;
  if (kind == "costly") {
    icon = FlatPng(4096, 4096);
    inter = banner = ProgressiveJpeg(4096, 4096, 1000);
  } else if (kind == "limit") {
    icon = FlatPng(2048, 2048);
    inter = ProgressiveJpeg(2048, 2048, 1000);
    banner = ProgressiveJpeg(2048, 2048, CrossPromotionServerController::kMaxPictureScans);
  } else if (kind != "small") {
    std::fprintf(stderr, "kind must be costly, limit or small\n");
    return 2;
  }
  for (const char* dir : {"Icons", "Interstitials", "Banner"}) fs::create_directories(root / "CrossPromotion" / dir);
  auto write = [&](const fs::path& path, const std::string& text) {
    std::ofstream(root / path, std::ios::binary) << text;
  };
  write("CrossPromotion/groups.json", "{\"" + app + "\": \"Group1\"}");
  write("CrossPromotion/enabled.json", "{\"" + app + "\": \"1\"}");
  write("CrossPromotion/MoreApps.json", "{\"Group1\": [" + list + "]}");
  for (int i = 0; i < 32; ++i) {
    const std::string package = "com.hoofbeat.promo" + std::to_string(i);
    write("CrossPromotion/Icons/" + package + ".png", icon);
    write("CrossPromotion/Interstitials/" + package + ".jpg", inter);
    write("CrossPromotion/Banner/" + package + ".jpg", banner);
  }
  std::printf("wrote %s: 32 games, icon %zu bytes, interstitial %zu bytes, banner %zu bytes\n", root.c_str(),
              icon.size(), inter.size(), banner.size());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::strcmp(argv[1], "--write-server") == 0) return WriteServer(argv[2], argv[3]);
  return hb::bench::RunWithBudgets(argc, argv);
}
