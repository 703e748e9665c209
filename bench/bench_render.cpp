// Per-frame costs of what the host reads and what animates it. Budgets:
// - gathering 1,000 renderers for a frame at most 150 µs (150 ns each: one
//   world matrix and a copy, no allocation once the frame has grown);
// - stepping 200 playing clips of three tracks each (transform, rect and a
//   reflected component field) at most 60 µs;
// - the audio clock over 64 playing voices at most 5 µs;
// - the draw list of 1,000 renderers (three meshes, four colours,
//   most of them out of view) culled, sorted and batched at most 100 µs, and with no
//   heap allocation once it has grown;
// - a herd of 20 skinned horses and 30 wolves (the shipped models and their
//   states): the headless frame's animation (states, clip clocks, footfalls;
//   no joint is posed) at most 20 µs, and posing all 50 for drawing (clips
//   sampled and blended, skin matrices) at most 400 µs.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>
#include <string>

#include "AllocationCounter.h"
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
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/Frustum.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderScene.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorStates.h"
#include "engine/render/SkinnedMeshRenderer.h"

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

// A field of 1,000 renderers before a camera, some behind it.
struct DrawListScene {
  Engine e{Cfg()};
  RenderFrame frame;
  DrawList list;
  Frustum view;
  Vector3 eye{0, 2, 0};
  DrawListScene() {
    const std::shared_ptr<Mesh> meshes[] = {Mesh::Cube(), Mesh::Sphere(), Mesh::Cylinder()};
    const Color colors[] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0.4f, 0.3f, 0.2f, 1}, {1, 1, 1, 1}};
    for (int i = 0; i < 1000; ++i) {
      GameObject* go = e.world().CreateObject("r" + std::to_string(i));
      go->transform()->SetLocalPosition({static_cast<float>(i % 40 - 20) * 3, 0, static_cast<float>(i / 40 - 8) * 3});
      auto* r = go->AddComponent<MeshRenderer>();
      r->mesh = meshes[i % 3];
      r->material().color = colors[i % 4];
    }
    GameObject* cam = e.world().CreateObject("Cam");
    cam->transform()->SetLocalPosition(eye);
    auto* c = cam->AddComponent<Camera>();
    view = Frustum(c->projectionMatrix(16.0f / 9.0f) * c->worldToCameraMatrix());
    RenderScene::Collect(e, frame);
  }
};

void BM_DrawListBuild(benchmark::State& state) {
  DrawListScene s;
  for (auto _ : state) {
    s.list.Build(s.frame, s.view, s.eye);
    benchmark::DoNotOptimize(s.list.instances().data());
  }
  state.counters["batches"] = static_cast<double>(s.list.batches().size());
  state.counters["culled"] = static_cast<double>(s.list.culled());
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_DrawListBuild);

// The herd: 20 horses walking to galloping and 30 wolves running, each
// moved a little every frame so the gaits blend by ground speed.
struct Herd {
  Engine e;
  std::vector<SkinnedMeshRenderer*> skins;
  std::vector<Transform*> movers;
  double now = 0;
  explicit Herd()
      : e([] {
          EngineConfig c = Cfg();
          c.contentDir = HB_CONTENT_DIR;
          return c;
        }()) {
    std::string err;
    auto horse = e.assets().Load<Model>(Json("models/horse.glb"), err);
    auto wolf = e.assets().Load<Model>(Json("models/wolf.glb"), err);
    auto horseStates = AnimatorStates::FromJson(Json::parse(R"({"states": [
        {"name": "Kick", "when": {"Attack": true}, "clip": "kick", "loop": false},
        {"name": "Move", "blend": {"idle": 0, "walk": 1.8, "trot": 4.5, "gallop": 10}}]})"),
                                                err);
    auto wolfStates = AnimatorStates::FromJson(Json::parse(R"({"states": [
        {"name": "Bite", "when": {"Attack": "trigger"}, "clip": "bite", "loop": false},
        {"name": "Move", "blend": {"idle": 0, "run": 3.4}}]})"),
                                               err);
    for (int i = 0; i < 50; ++i) {
      const bool isHorse = i < 20;
      GameObject* go = e.world().CreateObject("a" + std::to_string(i));
      go->transform()->SetLocalPosition({static_cast<float>(i) * 3, 0, 0});
      auto* a = go->AddComponent<Animator>();
      a->parameters = {isHorse ? AnimatorParameter{"Attack", AnimatorParameterType::Bool}
                               : AnimatorParameter{"Attack", AnimatorParameterType::Trigger}};
      auto* s = go->AddComponent<SkinnedMeshRenderer>();
      s->model = isHorse ? horse : wolf;
      s->states = isHorse ? horseStates : wolfStates;
      skins.push_back(s);
      movers.push_back(go->transform());
    }
    Frame();
  }
  void Frame() {
    const double dt = 1.0 / 60.0;
    for (size_t i = 0; i < movers.size(); ++i) {
      Vector3 p = movers[i]->localPosition();
      p.z += static_cast<float>((1.0 + static_cast<double>(i % 10)) * dt);  // 1 to 10 per second
      movers[i]->SetLocalPosition(p);
    }
    e.Frame(dt, now += dt);
  }
};

void BM_SkinnedHerdFrame(benchmark::State& state) {
  Herd h;
  for (auto _ : state) h.Frame();
  state.counters["joints"] = static_cast<double>(h.skins[0]->jointCount());
}
BENCHMARK(BM_SkinnedHerdFrame);

// The same frame without the models: what the engine costs anyway.
void BM_SkinnedHerdFrameBase(benchmark::State& state) {
  Herd h;
  for (SkinnedMeshRenderer* s : h.skins) s->SetEnabled(false);
  for (auto _ : state) h.Frame();
}
BENCHMARK(BM_SkinnedHerdFrameBase);

void BM_SkinnedHerdPose(benchmark::State& state) {
  Herd h;
  for (int i = 0; i < 30; ++i) h.Frame();
  std::vector<glm::vec4> palette(static_cast<size_t>(h.skins[0]->jointCount()) * 3);
  for (auto _ : state) {
    for (SkinnedMeshRenderer* s : h.skins) {
      s->WritePalette(palette);
      benchmark::DoNotOptimize(palette.data());
    }
  }
  state.SetItemsProcessed(state.iterations() * 50);
}
BENCHMARK(BM_SkinnedHerdPose);

// Allocations of 100 steady builds; the list must hold something for the count to mean anything.
bool DrawListAllocationBudget() {
  DrawListScene s;
  const long long allocations = bench::CountAllocations(1, 100, [&] { s.list.Build(s.frame, s.view, s.eye); });
  const bool drawn = !s.list.instances().empty() && s.list.culled() > 0;
  return bench::ReportNoAllocations("draw list heap allocations", "build", allocations, 100, drawn,
                                    "nothing drawn, or nothing culled");
}

hb::bench::Budget collect("BM_RenderSceneCollect", 150000);
hb::bench::Budget drawList("BM_DrawListBuild", 100000);
hb::bench::Budget animate("BM_AnimationStep", 60000);
hb::bench::Budget audioClock("BM_AudioClock", 5000);
hb::bench::Budget herdFrame("BM_SkinnedHerdFrame", 20000);
hb::bench::Budget herdPose("BM_SkinnedHerdPose", 400000);

}  // namespace

int main(int argc, char** argv) { return hb::bench::RunWithAllocationBudgets(argc, argv, DrawListAllocationBudget); }
