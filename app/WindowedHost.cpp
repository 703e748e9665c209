#include "app/WindowedHost.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <thread>

#include <SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include "app/FrameCapture.h"
#include "app/GlApi.h"
#include "app/GlRenderer.h"
#include "app/GlWindow.h"
#include "app/HostOverlays.h"
#include "app/SdlAudioBackend.h"
#include "app/Inspector.h"
#include "app/SdlGamepad.h"
#include "app/SdlInput.h"
#include "app/TextureCache.h"
#include "app/UiPainter.h"
#include "engine/audio/AudioService.h"
#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/core/World.h"
#include "engine/input/InputService.h"
#include "engine/render/RenderService.h"
#include "engine/ui/EventSystem.h"

namespace hb {

namespace {
// Without vsync frames are paced to this, or to the game's target rate; with it, never faster than 240 Hz
// in case the driver claims vsync and does not wait.
constexpr double kUnsyncedFrame = 1.0 / 60.0;
constexpr double kSyncedFloor = 1.0 / 240.0;

// Set by SIGUSR1: the next frame shown is also written to the screenshot file.
volatile std::sig_atomic_t screenshotAsked = 0;
// A signal handler may do very little, so it only raises a flag; the file is written later from
// the normal drawing code.
extern "C" void AskForScreenshot(int) { screenshotAsked = 1; }

// Keys, text, the mouse, game controllers and fingers: the player's own events.
bool IsInput(Uint32 type) { return type >= SDL_KEYDOWN && type <= SDL_MULTIGESTURE; }

double TicksToSeconds(Uint64 ticks) { return static_cast<double>(ticks) / static_cast<double>(SDL_GetPerformanceFrequency()); }
}  // namespace

WindowedSession::~WindowedSession() {
  host.reset();
  engine.reset();
  window.reset();
}

WindowedHost::WindowedHost(Engine& engine, GlWindow& window) : Host(engine), engine_(engine), window_(window) {}

WindowedHost::~WindowedHost() {
  engine_.app().urlOpener = nullptr;
  if (imgui_) {
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
  }
}

std::unique_ptr<GlWindow> WindowedHost::OpenWindow(const WindowSpec& spec, std::string& error) {
  return GlWindow::Open(spec, error);
}

int WindowedHost::Play(std::unique_ptr<WindowedSession> session, const WindowedRun& run) {
  session->host->Run(run);
  session->engine->Shutdown();
  return 0;
}

bool WindowedHost::Init(std::string& error) {
  auto* in = engine_.Get<InputService>();
  if (!in) {
    error = "the engine has no input service";
    return false;
  }
  input_ = std::make_unique<SdlInput>(*in);
  gamepad_ = std::make_unique<SdlGamepad>(engine_, *in);
  gamepad_->Init();
  inspector_ = std::make_unique<Inspector>();
  textures_ = std::make_unique<TextureCache>();
  renderer_ = std::make_unique<GlRenderer>(*textures_);
  if (!renderer_->Init(error)) return false;
  painter_ = std::make_unique<UiPainter>(*textures_);

  IMGUI_CHECKVERSION();
  ImGui::CreateContext();
  imgui_ = true;
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;  // nothing of ImGui's is written next to the game
  io.LogFilename = nullptr;
  ImGui::StyleColorsDark();
  ImGui::GetStyle().ScaleAllSizes(1.5f);
  painter_->LoadFonts(engine_.assets().contentDir());
  if (!ImGui_ImplSDL2_InitForOpenGL(window_.sdl(), window_.context()) || !ImGui_ImplOpenGL3_Init(kImGuiGlslVersion)) {
    error = "the UI renderer did not start";
    return false;
  }

  if (auto* sound = engine_.Get<AudioService>()) {
    std::string why;
    if (auto device = SdlAudioBackend::Open(why)) {
      audio_ = device.get();
      sound->SetBackend(std::move(device));
    } else {
      engine_.log().Write(false, "Audio: " + why + "; the game plays silently");
    }
  }
  // Addresses go to the desktop's opener, never through a shell.
  engine_.app().urlOpener = [](const std::string& url) { SDL_OpenURL(url.c_str()); };
  ProvideWaitScreen();
  SyncScreenSize();
  return true;
}

// Passes the window size on only when it changed. Sizes are kept at 1 or more, so a 0 by 0 window
// is stored as 1 by 1; it then never matches the early return and is sent again on each call.
void WindowedHost::SyncScreenSize() {
  int w = 0, h = 0;
  window_.Size(w, h);
  if (w == width_ && h == height_) return;
  width_ = std::max(1, w);
  height_ = std::max(1, h);
  Vector2 size(static_cast<float>(width_), static_cast<float>(height_));
  input_->SetScreenSize(size);
  if (auto* events = engine_.Get<EventSystem>()) events->SetScreenSize(size);
  if (auto* render = engine_.Get<RenderService>()) render->SetScreenSize(width_, height_);
}

void WindowedHost::ReleaseInput() {
  input_->ReleaseAll();
  gamepad_->ReleaseAll();
}

void WindowedHost::Hidden(bool hidden) {
  if (audio_) audio_->SetDevicePaused(hidden);
}

void WindowedHost::PumpEvents() {
  const bool blocking = HostOverlays::Blocking(engine_);
  if (blocking && !blocked_) ReleaseInput();
  blocked_ = blocking;
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    ImGui_ImplSDL2_ProcessEvent(&e);
    if (IsInput(e.type)) Interacted();
    switch (e.type) {
      case SDL_QUIT: ReportClosed(); continue;
      case SDL_APP_WILLENTERBACKGROUND: ReportVisible(false); continue;
      case SDL_APP_DIDENTERFOREGROUND: ReportVisible(true); continue;
      case SDL_WINDOWEVENT:
        switch (e.window.event) {
          case SDL_WINDOWEVENT_CLOSE: ReportClosed(); break;
          case SDL_WINDOWEVENT_MINIMIZED: ReportVisible(false); break;
          case SDL_WINDOWEVENT_RESTORED:
          case SDL_WINDOWEVENT_MAXIMIZED:
          case SDL_WINDOWEVENT_SHOWN: ReportVisible(true); break;
          case SDL_WINDOWEVENT_FOCUS_LOST: ReportFocus(false); break;
          case SDL_WINDOWEVENT_FOCUS_GAINED: ReportFocus(true); break;
          case SDL_WINDOWEVENT_SIZE_CHANGED:
            SyncScreenSize();
            Redraw();
            break;
          case SDL_WINDOWEVENT_EXPOSED: Redraw(); break;
          default: break;
        }
        continue;
      default: break;
    }
    if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F1) {
      if (!e.key.repeat) inspector_->Toggle();
      continue;
    }
    if (inspector_->open()) {
      // What the inspector's window takes is not the game's.
      const ImGuiIO& io = ImGui::GetIO();
      const bool mouse = e.type == SDL_MOUSEMOTION || e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEBUTTONUP ||
                         e.type == SDL_MOUSEWHEEL;
      const bool keys = e.type == SDL_KEYDOWN || e.type == SDL_KEYUP || e.type == SDL_TEXTINPUT;
      if ((mouse && io.WantCaptureMouse) || (keys && io.WantCaptureKeyboard)) continue;
    }
    if (blocked_) {
      // The ad or the alert has the screen: only its buttons and the back key work.
      if (e.type == SDL_KEYDOWN && !e.key.repeat && SdlInput::KeyFromSdl(e.key.keysym.sym) == KeyCode::Escape)
        HostOverlays::Back(engine_);
      if (e.type == SDL_CONTROLLERBUTTONDOWN && SdlGamepad::ControlFor(e.cbutton.button) == SdlGamepad::Control::Back)
        HostOverlays::Back(engine_);
      if (e.type == SDL_CONTROLLERDEVICEADDED || e.type == SDL_CONTROLLERDEVICEREMOVED) gamepad_->Handle(e);
      continue;
    }
    input_->Handle(e);
    gamepad_->Handle(e);
  }
}

void WindowedHost::PresentLoading(double progress) {
  SyncScreenSize();
  int pw = 0, ph = 0;
  window_.DrawableSize(pw, ph);
  glViewport(0, 0, pw, ph);
  glClearColor(0.07f, 0.09f, 0.12f, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  ImGui_ImplOpenGL3_NewFrame();
  ImGui_ImplSDL2_NewFrame();
  ImGui::NewFrame();
  HostOverlays::DrawLoading(*ImGui::GetBackgroundDrawList(), painter_->font(),
                            Vector2(static_cast<float>(width_), static_cast<float>(height_)), progress);
  ImGui::Render();
  ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
  // A screenshot asked for during a long wait shows the wait.
  if (screenshotAsked && !capturePath_.empty()) {
    screenshotAsked = 0;
    Capture(capturePath_, pw, ph);
  }
  window_.Swap();
  Redraw();  // the game's picture is gone from the screen
}

void WindowedHost::Capture(const std::string& path, int pw, int ph) {
  std::string error;
  if (FrameCapture::WritePng(path, pw, ph, error))
    engine_.log().Write(false, "Screenshot written to " + path);
  else
    engine_.log().Write(true, "Screenshot: " + error);
}

bool WindowedHost::Render(const std::string* capture) {
  SyncScreenSize();
  int pw = 0, ph = 0;
  window_.DrawableSize(pw, ph);
  const Vector2 pixels(static_cast<float>(pw), static_cast<float>(ph));
  // The UI is laid out every frame (ImGui reads its input there) and only
  // drawn, with the scene, when the picture differs from the one on screen.
  ImGui_ImplOpenGL3_NewFrame();
  ImGui_ImplSDL2_NewFrame();
  ImGui::NewFrame();
  const Vector2 screen(static_cast<float>(width_), static_cast<float>(height_));
  painter_->Paint(engine_, *ImGui::GetBackgroundDrawList(), screen);
  HostOverlays::Draw(engine_, screen, painter_->font());
  inspector_->Draw(engine_);
  ImGui::Render();
  FrameHash print;
  print.Add(fingerprint_.Scene(engine_, pixels));
  const uint64_t ui = FrameFingerprint::Ui(*ImGui::GetDrawData());
  print.Add(ui);
  print.Add(textures_->uploads());  // a picture changed under the same texture
  // What answers the player: while it changes, frames come at full rate.
  FrameHash response;
  response.Add(ui);
  response.Add(fingerprint_.view());
  WatchResponse(response.value());
  if (auto* in = engine_.Get<InputService>(); in && in->anyKey()) Interacted();
  if (capture) Redraw();
  const bool draw = ShouldDraw(print.value());
  if (draw) {
    renderer_->Draw(engine_, pixels);
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
    if (capture) Capture(*capture, pw, ph);
    window_.Swap();
  }
  textures_->Sweep();
  renderer_->Sweep();
  return draw;
}

void WindowedHost::BeforeFrame(double dt) {
  gamepad_->Update(static_cast<float>(dt), Vector2(static_cast<float>(width_), static_cast<float>(height_)));
}

void WindowedHost::AfterFrame() {
  if (auto* events = engine_.Get<EventSystem>()) {
    const bool typing = events->focusedField() != nullptr;
    if (typing && !SDL_IsTextInputActive()) SDL_StartTextInput();
    if (!typing && SDL_IsTextInputActive()) SDL_StopTextInput();
  }
}

void WindowedHost::Present() {
  AfterFrame();
  if (screenshotAsked && !capturePath_.empty()) {
    screenshotAsked = 0;
    drewLast_ = Render(&capturePath_);
  } else {
    drewLast_ = Render(nullptr);
  }
}

// A new scene's first frame may have waited (downloads): show that it loads.
void WindowedHost::SceneStarted() {
  AfterFrame();
  // For whoever watches the log (a player's report, the end-to-end test).
  engine_.log().Write(false, "Scene: " + engine_.scenes().activeName());
  PresentLoading();
}

int64_t WindowedHost::Run(const WindowedRun& run) {
  if (!run.screenshotPath.empty()) std::signal(SIGUSR1, AskForScreenshot);
  capturePath_ = run.screenshotPath;
  const Uint64 start = SDL_GetPerformanceCounter();
  auto now = [start] { return TicksToSeconds(SDL_GetPerformanceCounter() - start); };
  StartRun(now());
  int64_t frames = 0;
  engine_.log().Write(false, "Scene: " + engine_.scenes().activeName());

  while (!ended()) {
    if (run.maxFrames && frames >= *run.maxFrames) break;
    if (run.maxSeconds && now() >= *run.maxSeconds) break;
    const double frameStart = now();
    if (!Step(frameStart)) {
      // Minimised: no frames, and nothing to show until the window is back.
      if (!ended()) SDL_WaitEventTimeout(nullptr, 100);
      continue;
    }
    ++frames;
    const int target = engine_.app().targetFps;
    // A frame not drawn did not wait for the display: it is paced as without vsync.
    // The game's target is a ceiling, never above 60: rules that count frames
    // (a kick wears a wolf down by 1 a frame) then weigh the same on every machine.
    const double unsynced = target > 0 ? std::max(1.0 / target, kUnsyncedFrame) : kUnsyncedFrame;
    const double floor = window_.vsync() && drewLast_ ? kSyncedFloor : unsynced;
    const double spent = now() - frameStart;
    // To the microsecond: whole milliseconds would pace 60 Hz at 62.5.
    if (run.paced && spent < floor) std::this_thread::sleep_for(std::chrono::duration<double>(floor - spent));
  }
  if (!run.screenshotPath.empty()) Render(&run.screenshotPath);
  capturePath_.clear();
  LogFrameCounts();
  return frames;
}

}  // namespace hb
