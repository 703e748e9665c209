// Scenario check of what is sounding: `expect-playing PATH true|false`
// looks at every AudioSource on the object (one playing is enough).
#include "engine/audio/AudioSource.h"
#include "engine/core/Registry.h"
#include "engine/core/GameObject.h"
#include "engine/core/ScenarioSteps.h"

namespace hb {

static bool ExpectPlayingStep(ScenarioContext& ctx, const ScenarioArgs& args, std::string& error) {
  GameObject* go = ctx.FindObject(args[0], error);
  if (!go) return false;
  std::vector<AudioSource*> sources = go->GetComponents<AudioSource>();
  if (sources.empty()) return error = "expected an AudioSource at " + args[0] + ", found none", false;
  bool playing = false;
  for (AudioSource* s : sources) playing = playing || s->isPlaying();
  if (playing == (args[1] == "true")) return true;
  error = "expect-playing " + args[0] + ": expected " + args[1] + ", found " + (playing ? "true" : "false");
  return false;
}

void AddAudioSteps(Registry& r) { r.Step("expect-playing", "PATH true|false", &ExpectPlayingStep); }

}  // namespace hb
