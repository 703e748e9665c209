// Per-frame costs of what the host reads and what animates it. Budgets:
// - gathering 1,000 renderers for a frame at most 150 µs (150 ns each: one
//   world matrix and a copy, no allocation once the frame has grown);
// - stepping 200 playing clips of three tracks each (transform, rect and a
//   reflected component field) at most 60 µs;
// - the audio clock over 64 playing voices at most 5 µs.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>
#include <string>

#include "Budget.h"
#include "engine/anim/Animation.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioService.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/GameObject.h"
#include "engine/core/LoadContext.h"
#include "engine/core/World.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderScene.h"

namespace {

using namespace hb;

EngineConfig Cfg() {
  EngineConfig c;
  c.echoLog = false;
  return c;
}

void BM_RenderSceneCollect(benchmark::State& state) {
  Engine e(Cfg());
  auto cube = Mesh::Cube();
  for (int i = 0; i < 1000; ++i) {
    GameObject* go = e.world().CreateObject("r" + std::to_string(i));
    go->transform()->SetLocalPosition({static_cast<float>(i), 0, 0});
    go->AddComponent<MeshRenderer>()->mesh = cube;
  }
  RenderFrame frame;
  for (auto _ : state) {
    RenderScene::Collect(e, frame);
    benchmark::DoNotOptimize(frame.items.data());
  }
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_RenderSceneCollect);

void BM_AnimationStep(benchmark::State& state) {
  Engine e(Cfg());
  Json clip = Json::parse(R"({"name": "Move", "length": 2, "wrapMode": "Loop", "tracks": [
      {"property": "localPosition", "keys": [[0, [0, 0, 0]], [1, [1, 2, 3]], [2, [0, 0, 0]]]},
      {"property": "anchoredPosition", "keys": [[0, [0, 0]], [2, [100, 50]]]},
      {"property": "Light.intensity", "keys": [[0, 0], [2, 1]]}]})");
  std::vector<Animation*> anims;
  for (int i = 0; i < 200; ++i) {
    GameObject* go = e.world().CreateObject("a" + std::to_string(i));
    go->AddComponent<Light>();
    auto* a = go->AddComponent<Animation>();
    LoadContext ctx;
    std::string err;
    a->clips.resize(1);
    FieldCodec<AnimationClip>::Load(clip, a->clips[0], ctx, err);
    a->Play();
    anims.push_back(a);
  }
  for (auto _ : state)
    for (Animation* a : anims) a->Step(1.0f / 60);
  state.SetItemsProcessed(state.iterations() * 200);
}
BENCHMARK(BM_AnimationStep);

void BM_AudioClock(benchmark::State& state) {
  Engine e(Cfg());
  auto clip = AudioClip::Silence(1.0);
  for (int i = 0; i < 64; ++i) {
    GameObject* go = e.world().CreateObject("s" + std::to_string(i));
    auto* s = go->AddComponent<AudioSource>();
    s->clip = clip;
    s->loop = true;
    s->Play();
  }
  AudioService* audio = e.Get<AudioService>();
  e.time().unscaledDeltaTime = 1.0 / 60;
  for (auto _ : state) audio->FrameBegin();
  state.SetItemsProcessed(state.iterations() * 64);
}
BENCHMARK(BM_AudioClock);

hb::bench::Budget collect("BM_RenderSceneCollect", 150000);
hb::bench::Budget animate("BM_AnimationStep", 60000);
hb::bench::Budget audioClock("BM_AudioClock", 5000);

}  // namespace

HB_BENCH_MAIN()
