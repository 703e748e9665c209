// Scenario check of an Animation: `expect-animating PATH true|false [CLIP]`,
// any clip or the named one.
#include "engine/anim/Animation.h"
#include "engine/core/Registry.h"
#include "engine/core/GameObject.h"
#include "engine/core/ScenarioSteps.h"

namespace hb {

static bool ExpectAnimatingStep(ScenarioContext& ctx, const ScenarioArgs& args, std::string& error) {
  GameObject* go = ctx.FindObject(args[0], error);
  if (!go) return false;
  Animation* a = go->GetComponent<Animation>();
  if (!a) return error = "expected an Animation at " + args[0] + ", found none", false;
  std::string clip = args.size() == 3 ? args[2] : "";
  bool playing = a->IsPlaying(clip);
  if (playing == (args[1] == "true")) return true;
  const AnimationClip* now = a->playingClip();
  error = "expect-animating " + args[0] + (clip.empty() ? "" : " " + clip) + ": expected " + args[1] + ", found " +
          (playing ? "true" : now ? "clip '" + now->name + "' playing" : "false");
  return false;
}

void AddAnimationSteps(Registry& r) {
  r.Step("expect-animating", "PATH true|false [CLIP]", &ExpectAnimatingStep);
}

}  // namespace hb
