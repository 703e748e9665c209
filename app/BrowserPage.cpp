#include "app/BrowserPage.h"

#ifdef __EMSCRIPTEN__

#include <emscripten.h>

#include <SDL.h>

extern "C" {
void hb_page_wait_frame();  // app/web/library.js
void hb_page_init();
void hb_page_ended();
}

namespace {

void PushKey(Uint32 type, SDL_Keycode key) {
  SDL_Event e{};
  e.type = type;
  e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
  e.key.keysym.sym = key;
  e.key.keysym.scancode = SDL_GetScancodeFromKey(key);
  SDL_PushEvent(&e);
}

}  // namespace

// The page's back gesture or key: the phone's back key, pressed and released.
extern "C" EMSCRIPTEN_KEEPALIVE void hb_page_back() {
  PushKey(SDL_KEYDOWN, SDLK_AC_BACK);
  PushKey(SDL_KEYUP, SDLK_AC_BACK);
}

namespace hb::browser_page {

void WaitForAnimationFrame() { hb_page_wait_frame(); }

void PrepareSdl() {
  SDL_SetHint(SDL_HINT_EMSCRIPTEN_ASYNCIFY, "0");
  hb_page_init();
}

void Ended() { hb_page_ended(); }

}  // namespace hb::browser_page

#endif
