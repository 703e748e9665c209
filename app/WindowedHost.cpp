/*
 * Drives the engine from a window: it reads SDL events, runs one engine frame, draws the result
 * and waits out the rest of the frame time. Init must succeed before anything else is called,
 * because it creates the input, drawing and ImGui objects the other methods use unchecked. Run is
 * the main loop, but a blocking wait inside an engine frame can come back in through the wait
 * screen, which pumps events and draws by itself. The flags for closed, minimised and blocked are
 * how event handling steers the loop.
 */
#include "app/WindowedHost.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <thread>

#include <SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include "app/BrowserPage.h"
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
#include "engine/host/WaitScreen.h"
#include "engine/input/InputService.h"
#include "engine/render/RenderService.h"
#include "engine/ui/EventSystem.h"

namespace hb {

namespace {
#ifndef __EMSCRIPTEN__
// Without vsync frames are paced to this, or to the game's target rate; with it, never faster than 240 Hz
// in case the driver claims vsync and does not wait.
constexpr double kUnsyncedFrame = 1.0 / 60.0;
// About 4.2 ms a frame, well under the 16.7 ms of a 60 Hz display, so it adds no delay where vsync
// does wait.
constexpr double kSyncedFloor = 1.0 / 240.0;
#endif

// Set by SIGUSR1: the next frame shown is also written to the screenshot file.
volatile std::sig_atomic_t screenshotAsked = 0;
// A signal handler may do very little, so it only raises a flag; the file is written later from
// the normal drawing code.
extern "C" void AskForScreenshot(int) { screenshotAsked = 1; }

double TicksToSeconds(Uint64 ticks) { return static_cast<double>(ticks) / static_cast<double>(SDL_GetPerformanceFrequency()); }
}  // namespace

// A blocking wait keeps the window answering: events are read (a close ends
// the wait), and the loading screen shows how far the wait has gone.
class HostWaitScreen : public WaitScreen {
 public:
  // The engine shares ownership of this object and may keep it longer than the host lives, hence a
  // pointer that can be cleared.
  explicit HostWaitScreen(WindowedHost& host) : host_(&host) {}
  void Detach() { host_ = nullptr; }
  bool Show(double progress) override {
    // With the host gone there is nothing to draw or close, so the wait simply goes on.
    if (!host_) return true;
    host_->PumpEvents();
    if (host_->closed_) return false;
    if (!host_->minimised_) host_->PresentLoading(progress);
    return true;
  }

 private:
  WindowedHost* host_;
};

WindowedHost::WindowedHost(Engine& engine, GlWindow& window) : engine_(engine), window_(window) {}

// The wait screen is detached first, as the engine may still hold it and call it after the host is
// gone. ImGui's two backends are shut down before the context, since they keep their state in it.
WindowedHost::~WindowedHost() {
  if (wait_) wait_->Detach();
  engine_.app().urlOpener = nullptr;
  if (imgui_) {
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
  }
}

// The order matters: the renderer and painter share the texture cache, so it is made first, and
// fonts need an ImGui context but must be added before the atlas is built. A missing sound device
// is only logged, while failures of input, renderer or UI end the start with a reason.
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
  painter_->LoadFonts();
  if (!ImGui_ImplSDL2_InitForOpenGL(window_.sdl(), window_.context()) || !ImGui_ImplOpenGL3_Init(kImGuiGlslVersion)) {
    error = "the UI renderer did not start";
    return false;
  }

  if (auto* sound = engine_.Get<AudioService>()) {
    std::string why;
    if (auto device = SdlAudioBackend::Open(why)) {
      // The raw pointer is taken before the move, after which the audio service owns the device;
      // the host keeps it only to pause the sound.
      audio_ = device.get();
      sound->SetBackend(std::move(device));
    } else {
      engine_.log().Write(false, "Audio: " + why + "; the game plays silently");
    }
  }
  // Addresses go to the desktop's opener, never through a shell.
  engine_.app().urlOpener = [](const std::string& url) { SDL_OpenURL(url.c_str()); };
  // Offered to the engine only now, because showing it draws with the font and ImGui backends set
  // up above.
  wait_ = std::make_shared<HostWaitScreen>(*this);
  engine_.Provide<WaitScreen>(wait_);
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

// Several SDL events can report the same change, so a repeat is ignored and the game gets one
// pause or resume per real change. Held keys and buttons are let go on the way out, since their
// releases may never reach this window.
void WindowedHost::SetMinimised(bool minimised) {
  if (minimised == minimised_) return;
  minimised_ = minimised;
  if (minimised) {
    input_->ReleaseAll();
    gamepad_->ReleaseAll();
  }
  if (audio_) audio_->SetDevicePaused(minimised);
  engine_.world().ApplicationPause(minimised);
}

// Each event passes a row of filters and stops at the first that takes it: window and application
// events, the F1 key, the open inspector, then a blocking overlay. What is left goes to the game's
// input and gamepad. ImGui sees every event beforehand, so its own state stays complete.
void WindowedHost::PumpEvents() {
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    ImGui_ImplSDL2_ProcessEvent(&e);
    switch (e.type) {
      case SDL_QUIT: closed_ = true; continue;
      case SDL_APP_WILLENTERBACKGROUND: SetMinimised(true); continue;
      case SDL_APP_DIDENTERFOREGROUND: SetMinimised(false); continue;
      case SDL_WINDOWEVENT:
        switch (e.window.event) {
          case SDL_WINDOWEVENT_CLOSE: closed_ = true; break;
          case SDL_WINDOWEVENT_MINIMIZED: SetMinimised(true); break;
          case SDL_WINDOWEVENT_RESTORED:
          case SDL_WINDOWEVENT_MAXIMIZED:
          case SDL_WINDOWEVENT_SHOWN: SetMinimised(false); break;
          case SDL_WINDOWEVENT_FOCUS_LOST:
            // A key let go while another window has the focus sends no event here and would stay
            // held.
            input_->ReleaseAll();
            gamepad_->ReleaseAll();
            break;
          case SDL_WINDOWEVENT_SIZE_CHANGED: SyncScreenSize(); break;
          default: break;
        }
        continue;
      default: break;
    }
    if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F1) {
      // Holding F1 sends repeated key-downs, which would flip the inspector on and off.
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
      // Pads plugged in or pulled out under an overlay are still tracked, or the list would be out
      // of date afterwards.
      if (e.type == SDL_CONTROLLERDEVICEADDED || e.type == SDL_CONTROLLERDEVICEREMOVED) gamepad_->Handle(e);
      continue;
    }
    input_->Handle(e);
    gamepad_->Handle(e);
  }
}

// Draws a whole ImGui frame of its own, so it must not be called while another is open, between
// NewFrame and Render. The viewport is in pixels but the overlay is laid out in window units: a
// 1280 by 720 window may have a 2560 by 1440 drawable.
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
    // Before the swap, because the back buffer's content is undefined after it.
    Capture(capturePath_, pw, ph);
  }
  window_.Swap();
}

void WindowedHost::Capture(const std::string& path, int pw, int ph) {
  std::string error;
  if (FrameCapture::WritePng(path, pw, ph, error))
    engine_.log().Write(false, "Screenshot written to " + path);
  else
    engine_.log().Write(true, "Screenshot: " + error);
}

// Layers go back to front: scene, game UI, host overlays, inspector. The scene renderer is given
// the size in pixels, the UI and overlays the size in window units. The engine does not advance
// here, so the same state can be drawn twice.
void WindowedHost::Render(const std::string* capture) {
  SyncScreenSize();
  int pw = 0, ph = 0;
  window_.DrawableSize(pw, ph);
  renderer_->Draw(engine_, Vector2(static_cast<float>(pw), static_cast<float>(ph)));
  ImGui_ImplOpenGL3_NewFrame();
  ImGui_ImplSDL2_NewFrame();
  ImGui::NewFrame();
  const Vector2 screen(static_cast<float>(width_), static_cast<float>(height_));
  painter_->Paint(engine_, *ImGui::GetBackgroundDrawList(), screen);
  HostOverlays::Draw(engine_, screen, painter_->font());
  inspector_->Draw(engine_);
  ImGui::Render();
  ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
  if (capture) Capture(*capture, pw, ph);
  window_.Swap();
  textures_->Sweep();
  renderer_->Sweep();
}

int64_t WindowedHost::Run(const WindowedRun& run) {
  if (!run.screenshotPath.empty()) std::signal(SIGUSR1, AskForScreenshot);
  capturePath_ = run.screenshotPath;
  const Uint64 start = SDL_GetPerformanceCounter();
  // Seconds since Run began, so the time limit leaves out start-up and the first scene's load.
  auto now = [start] { return TicksToSeconds(SDL_GetPerformanceCounter() - start); };
  double last = now();
  int64_t frames = 0;
  // The scene loaded before Run is counted already, so the first pass does not take it for a new
  // one.
  sceneLoads_ = engine_.scenes().loadCount();
  engine_.log().Write(false, "Scene: " + engine_.scenes().activeName());

  while (!closed_ && !engine_.app().quitRequested()) {
    // Tested before the frame: a limit of 3 runs frames with the count at 0, 1 and 2, and a limit
    // of 0 runs none.
    if (run.maxFrames && frames >= *run.maxFrames) break;
    if (run.maxSeconds && now() >= *run.maxSeconds) break;

    const bool blocking = HostOverlays::Blocking(engine_);
    // Only on the change to blocking: the releases of held keys will be kept from the game while
    // the overlay is up.
    if (blocking && !blocked_) {
      input_->ReleaseAll();
      gamepad_->ReleaseAll();
    }
    blocked_ = blocking;
    PumpEvents();
    if (closed_) break;
    if (minimised_) {
      // Paused: no frames, and the time away does not count as one long frame.
#ifdef __EMSCRIPTEN__
      browser_page::WaitForAnimationFrame();
#else
      // With a null event SDL leaves what arrived in the queue for PumpEvents. The timeout lets
      // quit requests and the time limit be checked about ten times a second.
      SDL_WaitEventTimeout(nullptr, 100);
#endif
      last = now();
      continue;
    }
    // A load asked for between frames (an ad's callback, say) runs in the next one.
    if (engine_.scenes().hasPending()) PresentLoading();

    const double frameStart = now();
    gamepad_->Update(static_cast<float>(frameStart - last),
                     Vector2(static_cast<float>(width_), static_cast<float>(height_)));
    // The step runs from one frame's start to the next, so drawing and sleeping count: starts at
    // 2.000 and 2.016 give 0.016 s.
    engine_.Frame(frameStart - last, frameStart);
    last = frameStart;
    ++frames;

    if (auto* events = engine_.Get<EventSystem>()) {
      const bool typing = events->focusedField() != nullptr;
      // Text events are wanted only while a field has the focus; checking SDL's state avoids
      // starting or stopping twice.
      if (typing && !SDL_IsTextInputActive()) SDL_StartTextInput();
      if (!typing && SDL_IsTextInputActive()) SDL_StopTextInput();
    }

    // A new scene's first frame may block (downloads): show that it loads.
    if (engine_.scenes().loadCount() != sceneLoads_) {
      // The loading screen replaces this frame's picture, and the new scene's first frame runs on
      // the next pass. A screenshot asked for meanwhile is taken by PresentLoading.
      sceneLoads_ = engine_.scenes().loadCount();
      // For whoever watches the log (a player's report, the end-to-end test).
      engine_.log().Write(false, "Scene: " + engine_.scenes().activeName());
      PresentLoading();
    } else if (screenshotAsked && !run.screenshotPath.empty()) {
      // Cleared before the capture, so a signal that arrives during it asks for another picture.
      screenshotAsked = 0;
      Render(&run.screenshotPath);
    } else {
      Render(nullptr);
    }

#ifdef __EMSCRIPTEN__
    // The browser paces the frames.
    browser_page::WaitForAnimationFrame();
#else
    const int target = engine_.app().targetFps;
    // Without vsync and with a target of 30 the floor is 33.3 ms, so a frame that took 10 ms
    // sleeps 23.3 ms. A target of 0 or less means 60 Hz.
    const double floor = window_.vsync() ? kSyncedFloor : target > 0 ? 1.0 / target : kUnsyncedFrame;
    const double spent = now() - frameStart;
    // To the microsecond: whole milliseconds would pace 60 Hz at 62.5.
    if (run.paced && spent < floor) std::this_thread::sleep_for(std::chrono::duration<double>(floor - spent));
#endif
  }
  // Draws the final state once more to capture it, as the frame already swapped can no longer be
  // read back reliably.
  if (!run.screenshotPath.empty()) Render(&run.screenshotPath);
  capturePath_.clear();
  return frames;
}

}  // namespace hb
