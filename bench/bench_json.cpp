// Cost of reading a server document: the strict parse of an ad configuration
// of typical size (it happens once per start, inside the blocking first frame)
// and the lenient lookups the configuration code makes over it.
#include <string>

#include "Budget.h"
#include "engine/json/JsonNode.h"

// Budgets are about 3x what this machine measured (15 cores, busy):
// parse of the 2 KB document 58 us, one three-level lenient lookup 40 ns.
static hb::bench::Budget b1("BM_ParseAdDocument", 180'000);
static hb::bench::Budget b2("BM_LenientLookup", 150);

namespace {

std::string AdDocument() {
  std::string placements;
  const char* names[] = {"MainMenuPlay", "LevelSelection", "CharacterSelection", "LevelComplete", "LevelFailed",
                         "Pause", "Resume", "Restart", "Home", "NextLevel"};
  for (const char* name : names) {
    if (!placements.empty()) placements += ",";
    placements += std::string("\"") + name + R"(":{"Network":["Admob","Unity","OrtoAds"]})";
  }
  std::string ids;
  for (int i = 0; i < 16; ++i) {
    if (!ids.empty()) ids += ",";
    ids += "\"Id" + std::to_string(i) + R"(":"ca-app-pub-0000000000000000/000000000)" + std::to_string(i) + "\"";
  }
  const std::string banner = R"({"Enabled":"true","Position":"TopCentre","Size":"SmartBanner","Network":["Admob","Unity"]})";
  return R"({"OrtoLogs":false,"AllEnabled":"True","TestMode":"false","AdIDs":{)" + ids + R"(},"AdType":{"BanerAd":)" +
         banner + R"(,"BanerAd2":)" + banner + R"(,"Interstitial":{"placeholder":{)" + placements +
         R"(}},"Rewarded":{"placeholder":{)" + placements + R"(}},"NativeRect":)" + banner + "}}";
}

void BM_ParseAdDocument(benchmark::State& state) {
  const std::string text = AdDocument();
  for (auto _ : state) {
    auto doc = hb::JsonNode::Parse(text);
    benchmark::DoNotOptimize(doc);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ParseAdDocument);

void BM_LenientLookup(benchmark::State& state) {
  const hb::JsonNode doc = *hb::JsonNode::Parse(AdDocument());
  for (auto _ : state) {
    const bool enabled = doc["AdType"]["BanerAd"]["Enabled"].AsBool();
    benchmark::DoNotOptimize(enabled);
  }
}
BENCHMARK(BM_LenientLookup);

}  // namespace

HB_BENCH_MAIN()
