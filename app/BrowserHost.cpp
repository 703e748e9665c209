#include "app/BrowserHost.h"

#include <emscripten.h>

#include <SDL.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/UiPainter.h"
#include "engine/audio/AudioService.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiLayout.h"

extern "C" {
void hb_page_init();  // app/web/library.js
void hb_page_run();
void hb_page_ended();
void hb_page_keyboard_done();
}

namespace hb {

namespace {

// The page's game: the one session, from Play to its end.
std::unique_ptr<WindowedSession> running;

BrowserHost* RunningHost() { return running ? static_cast<BrowserHost*>(running->host.get()) : nullptr; }

double PageSeconds() { return emscripten_get_now() / 1000.0; }

void PushKey(Uint32 type, SDL_Keycode key) {
  SDL_Event e{};
  e.type = type;
  e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
  e.key.keysym.sym = key;
  e.key.keysym.scancode = SDL_GetScancodeFromKey(key);
  SDL_PushEvent(&e);
}

// Whether the page shows the game is the page's to say (it knows about the
// upright notice too); SDL's own idea of it would only contradict it.
int DropWindowVisibility(void*, SDL_Event* e) {
  if (e->type != SDL_WINDOWEVENT) return 1;
  switch (e->window.event) {
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_HIDDEN:
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_RESTORED: return 0;
    default: return 1;
  }
}

EventSystem* Events() { return running ? running->engine->Get<EventSystem>() : nullptr; }

// CSS pixels a canvas unit at least, on a screen used with fingers, and the
// canvas units the menus need all the same.
constexpr float kFingerScale = 44.0f / 62.0f;
const Vector2 kLayoutRoom{1120, 530};

std::string PathOf(const GameObject* go) {
  std::string path;
  for (const Transform* t = go->transform(); t; t = t->parent()) path.insert(0, "/" + t->gameObject()->name());
  return path;
}

}  // namespace

std::unique_ptr<GlWindow> BrowserHost::OpenWindow(const WindowSpec& spec, std::string& error) {
  // SDL never yields to the page on its own: the page calls the game.
  SDL_SetHint(SDL_HINT_EMSCRIPTEN_ASYNCIFY, "0");
  hb_page_init();
  // The canvas at the screen's pixel density (the page caps the ratio it
  // reports, for the frame rate), the UI laid out in CSS pixels over it.
  WindowSpec page = spec;
  page.highDpi = true;
  // On a phone no text is under 12 CSS pixels, however small the canvas
  // draws the UI, and a control of the menus' usual 62 units is 44 CSS
  // pixels tall, a fingertip: a phone sideways (844 x 390) spans some
  // 1190 x 550 units. A smaller one keeps the 1120 x 530 the menus need.
  if (EM_ASM_INT({ return window.matchMedia && window.matchMedia('(pointer: coarse)').matches ? 1 : 0; })) {
    UiPainter::SetMinimumTextSize(12);
    Canvas::SetMinimumScale(kFingerScale, kLayoutRoom);
  }
  auto window = GlWindow::Open(page, error);
  if (window) SDL_SetEventFilter(DropWindowVisibility, nullptr);
  return window;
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

void BrowserHost::PumpEvents() {
  WindowedHost::PumpEvents();
  ReportVisible(pageShown_);
}

void BrowserHost::Hidden(bool hidden) {
  WindowedHost::Hidden(hidden);
  Engine& e = engine();
  // Muted through the listener's pause, and given back only if hiding set it.
  if (auto* sound = e.Get<AudioService>()) {
    if (hidden && !sound->paused()) {
      sound->SetPause(true);
      mutedByHiding_ = true;
    } else if (!hidden && mutedByHiding_) {
      sound->SetPause(false);
      mutedByHiding_ = false;
    }
  }
  e.log().Write(false, hidden ? "Page hidden: the game waits, the sound muted" : "Page shown: the game goes on");
  // A mission in play stops on its own pause panel, which waits for the
  // player's return; a mission already stopped (a panel up) and the menus
  // just freeze.
  if (!hidden || e.scenes().activeName() != "GamePlay" || Time::timeScale() == 0) return;
  GameObject* scripts = e.world().Find("/Scripts");
  if (scripts && scripts->activeInHierarchy() && scripts->GetComponentByName("GameStat")) {
    e.log().Write(false, "Page hidden: the mission pauses");
    scripts->SendMessage("Pause");
  }
}

BrowserHost::TurnResult BrowserHost::Turn() {
  const double now = PageSeconds() - start_;
  const bool limited = (run_.maxFrames && frames_ >= *run_.maxFrames) || (run_.maxSeconds && now >= *run_.maxSeconds);
  if (ended() || limited) {
    LogFrameCounts();
    engine().Shutdown();
    return TurnResult::Over;
  }
  const bool ran = Step(now);
  if (ran) ++frames_;
  // The game's field lost the focus (Return, a tap elsewhere): the keyboard goes.
  const EventSystem* events = engine().Get<EventSystem>();
  const bool typing = events && events->focusedField();
  if (typing_ && !typing) hb_page_keyboard_done();
  typing_ = typing;
  return ran ? TurnResult::Frame : TurnResult::Idle;
}

}  // namespace hb

// The page's frame: 2 when a frame ran, 1 when none did (hidden, waiting),
// 0 once the game is over, and the page says so.
extern "C" EMSCRIPTEN_KEEPALIVE int hb_page_turn() {
  hb::BrowserHost* host = hb::RunningHost();
  if (!host) return 0;
  switch (host->Turn()) {
    case hb::BrowserHost::TurnResult::Frame: return 2;
    case hb::BrowserHost::TurnResult::Idle: return 1;
    case hb::BrowserHost::TurnResult::Over: break;
  }
  hb::running.reset();
  hb_page_ended();
  return 0;
}

// The page is in sight and held sideways (1), or not (0).
extern "C" EMSCRIPTEN_KEEPALIVE void hb_page_shown(int shown) {
  if (hb::BrowserHost* host = hb::RunningHost()) host->SetPageShown(shown != 0);
}

// The page's back gesture or key: the phone's back key, pressed and released.
extern "C" EMSCRIPTEN_KEEPALIVE void hb_page_back() {
  hb::PushKey(SDL_KEYDOWN, SDLK_AC_BACK);
  hb::PushKey(SDL_KEYUP, SDLK_AC_BACK);
}

// Would a tap at (fx, fy), fractions of the canvas from its top left, land
// on a text field that takes typing? Asked by the page during the tap, where
// it may still bring up the phone's keyboard.
extern "C" EMSCRIPTEN_KEEPALIVE int hb_page_field_at(float fx, float fy) {
  hb::EventSystem* events = hb::Events();
  if (!events) return 0;
  const hb::Vector2 size = events->screenSize();
  hb::GameObject* handler = hb::EventSystem::HandlerOf(events->RaycastAt({fx * size.x, size.y - fy * size.y}));
  auto* field = handler ? handler->GetComponent<hb::InputField>() : nullptr;
  return field && field->IsInteractable() ? 1 : 0;
}

// The text of the field being typed into, or of the one a tap is about to focus.
extern "C" EMSCRIPTEN_KEEPALIVE const char* hb_page_field_text(float fx, float fy) {
  static std::string text;
  text.clear();
  hb::EventSystem* events = hb::Events();
  if (!events) return text.c_str();
  hb::InputField* field = events->focusedField();
  if (!field) {
    const hb::Vector2 size = events->screenSize();
    hb::GameObject* handler = hb::EventSystem::HandlerOf(events->RaycastAt({fx * size.x, size.y - fy * size.y}));
    field = handler ? handler->GetComponent<hb::InputField>() : nullptr;
  }
  if (field) text = field->text();
  return text.c_str();
}

// What the phone's keyboard has made of the field's text (letters, deletions,
// corrections) replaces it.
extern "C" EMSCRIPTEN_KEEPALIVE void hb_page_field_set(const char* text) {
  hb::EventSystem* events = hb::Events();
  hb::InputField* field = events ? events->focusedField() : nullptr;
  if (field && text && field->IsInteractable()) field->SetText(text);
}

// The controls a finger can press now, as JSON: path, CSS pixels from the
// page's top left (x, y, w, h), and whether a tap on its middle reaches it
// (nothing drawn over it). The page's tests measure them.
extern "C" EMSCRIPTEN_KEEPALIVE const char* hb_page_controls() {
  static std::string text;
  static std::vector<hb::UiDrawItem> items;
  nlohmann::ordered_json list = nlohmann::ordered_json::array();
  if (hb::EventSystem* events = hb::Events()) {
    const hb::Vector2 size = events->screenSize();
    hb::UiLayout::Collect(hb::running->engine->world(), size, items);
    for (const hb::UiDrawItem& item : items) {
      if (item.kind != hb::UiDrawItem::Kind::Button && item.kind != hb::UiDrawItem::Kind::InputField) continue;
      if (!static_cast<const hb::Selectable*>(item.widget)->IsInteractable()) continue;
      const hb::UiRect r = item.rect.FlippedY(size.y);
      const bool reached = hb::EventSystem::HandlerOf(events->RaycastAt(item.rect.center())) == item.object;
      list.push_back({{"path", hb::PathOf(item.object)},
                      {"x", r.x},
                      {"y", r.y},
                      {"w", r.width},
                      {"h", r.height},
                      {"reached", reached}});
    }
  }
  text = list.dump();
  return text.c_str();
}

// Where the UI object at `path` is on the page, as JSON (x, y, w, h in CSS
// pixels from the top left), or null when it is not under a canvas.
extern "C" EMSCRIPTEN_KEEPALIVE const char* hb_page_rect(const char* path) {
  static std::string text;
  text = "null";
  hb::EventSystem* events = hb::Events();
  hb::GameObject* go = events && path ? hb::running->engine->world().Find(path) : nullptr;
  if (!go) return text.c_str();
  const hb::Vector2 size = events->screenSize();
  if (auto r = hb::UiLayout::ScreenRect(go, size)) {
    const hb::UiRect f = r->FlippedY(size.y);
    text = nlohmann::ordered_json{{"x", f.x}, {"y", f.y}, {"w", f.width}, {"h", f.height}}.dump();
  }
  return text.c_str();
}
