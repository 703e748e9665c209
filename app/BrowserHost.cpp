#include "app/BrowserHost.h"

#include <emscripten.h>

#include <SDL.h>

#include "engine/core/Engine.h"

extern "C" {
void hb_page_init();  // app/web/library.js
void hb_page_run();
void hb_page_ended();
}

namespace hb {

namespace {

// The page's game: the one session, from Play to its end.
std::unique_ptr<WindowedSession> running;

double PageSeconds() { return emscripten_get_now() / 1000.0; }

void PushKey(Uint32 type, SDL_Keycode key) {
  SDL_Event e{};
  e.type = type;
  e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
  e.key.keysym.sym = key;
  e.key.keysym.scancode = SDL_GetScancodeFromKey(key);
  SDL_PushEvent(&e);
}

}  // namespace

std::unique_ptr<GlWindow> BrowserHost::OpenWindow(const WindowSpec& spec, std::string& error) {
  // SDL never yields to the page on its own: the page calls the game.
  SDL_SetHint(SDL_HINT_EMSCRIPTEN_ASYNCIFY, "0");
  hb_page_init();
  WindowSpec page = spec;
  page.highDpi = false;
  return GlWindow::Open(page, error);
}

int BrowserHost::Play(std::unique_ptr<WindowedSession> session, const WindowedRun& run) {
  auto* host = static_cast<BrowserHost*>(session->host.get());
  host->run_ = run;
  host->start_ = PageSeconds();
  host->StartRun(0);
  session->engine->log().Write(false, "Scene: " + session->engine->scenes().activeName());
  running = std::move(session);
  hb_page_run();
  // Back to the page; what called this stays where it is, never to resume.
  emscripten_exit_with_live_runtime();
}

bool BrowserHost::Turn() {
  const double now = PageSeconds() - start_;
  const bool limited = (run_.maxFrames && frames_ >= *run_.maxFrames) || (run_.maxSeconds && now >= *run_.maxSeconds);
  if (!ended() && !limited) {
    if (Step(now)) ++frames_;
    return true;
  }
  engine().Shutdown();
  return false;
}

}  // namespace hb

// The page's frame: false once the game is over, and the page says so.
extern "C" EMSCRIPTEN_KEEPALIVE int hb_page_turn() {
  if (!hb::running) return 0;
  if (static_cast<hb::BrowserHost*>(hb::running->host.get())->Turn()) return 1;
  hb::running.reset();
  hb_page_ended();
  return 0;
}

// The page's back gesture or key: the phone's back key, pressed and released.
extern "C" EMSCRIPTEN_KEEPALIVE void hb_page_back() {
  hb::PushKey(SDL_KEYDOWN, SDLK_AC_BACK);
  hb::PushKey(SDL_KEYUP, SDLK_AC_BACK);
}
