#include "engine/kit/ads/AdScreen.h"
#include "engine/core/Registry.h"

#include "engine/core/Engine.h"
#include "engine/core/ScenarioSteps.h"

#include <algorithm>

namespace hb {

void InstallAdScreenService(Engine& engine) { engine.Provide(std::make_shared<AdScreen>(engine)); }

AdScreen::AdScreen(Engine& engine) : autoComplete(engine.config().headless), engine_(engine) {}

AdScreen* AdScreen::Of(Engine& engine) { return engine.Get<AdScreen>(); }

bool AdScreen::Present(Kind kind, std::string label, double lengthSeconds, Finished finished) {
  // A refused ad leaves the current one untouched, and its callback is never called.
  if (showing_) return false;
  showing_ = true;
  kind_ = kind;
  label_ = std::move(label);
  remaining_ = std::max(0.0, lengthSeconds);
  finished_ = std::move(finished);
  engine_.log().Write(false, "Ad on screen: " + label_);
  return true;
}

void AdScreen::Close() {
  if (!showing_) return;
  // Closing counts as watched only once the countdown has reached 0.
  Finish(remaining_ <= 0);
}

void AdScreen::FrameEnd() {
  if (!showing_) return;
  remaining_ = std::max(0.0, remaining_ - engine_.time().unscaledDeltaTime);
  if (remaining_ <= 0 && autoComplete) Finish(true);
}

void AdScreen::Finish(bool watched) {
  showing_ = false;
  engine_.log().Write(false, "Ad closed: " + label_ + (watched ? " (watched)" : " (closed early)"));
  // The callback is moved out and the state cleared before it runs, so it can call Present for
  // another ad without that ad's callback being wiped afterwards.
  Finished done = std::move(finished_);
  finished_ = nullptr;
  if (done) done(watched);
}

}  // namespace hb

// Scenario step: the player closes the ad on screen.
static bool CloseAdStep(hb::ScenarioContext& ctx, const hb::ScenarioArgs& args, std::string& error) {
  hb::AdScreen* screen = ctx.engine.Get<hb::AdScreen>();
  if (!screen || !screen->showing()) {
    error = "expected an ad on screen, found none";
    return false;
  }
  screen->Close();
  ctx.runFrames(1);
  return true;
}

namespace hb {

void AddAdScreenSteps(Registry& r) { r.Step("close-ad", "", &CloseAdStep); }

}  // namespace hb
