// The host with a window: SDL events, the scene drawn by GlRenderer, the UI
// and overlays through Dear ImGui, sound through SDL2_mixer. On the desktop
// it runs the frames itself on the real clock (vsync, else paced to 60 Hz)
// and holds a frame while game code waits in it; BrowserHost builds on it
// for the web page. The application pauses while the window is minimised.
//
// A loading screen is shown at start-up, and before the first frame of every
// newly loaded scene (or when a load is pending between frames): that frame
// may wait for a download.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "app/FrameFingerprint.h"
#include "app/GlWindow.h"
#include "engine/host/Host.h"

namespace hb {

class Engine;
class GlRenderer;
class Inspector;
class SdlAudioBackend;
class SdlGamepad;
class SdlInput;
class TextureCache;
class UiPainter;
class WindowedHost;

struct WindowedRun {
  std::optional<int64_t> maxFrames;
  std::optional<double> maxSeconds;
  std::string screenshotPath;  // the last frame shown is written here as PNG
  bool paced = true;           // false: each frame follows the last at once (to measure)
};

// What a windowed game owns, torn down host first, then engine, then window.
struct WindowedSession {
  std::unique_ptr<GlWindow> window;
  std::unique_ptr<Engine> engine;
  std::unique_ptr<WindowedHost> host;
  ~WindowedSession();
};

class WindowedHost : public Host {
 public:
  // The window must outlive the host; the engine must not be headless.
  WindowedHost(Engine& engine, GlWindow& window);
  ~WindowedHost() override;

  // The window this host shows the game in; null with the reason.
  static std::unique_ptr<GlWindow> OpenWindow(const WindowSpec& spec, std::string& error);
  // Runs the session's game to its end on the desktop; the process exit code.
  static int Play(std::unique_ptr<WindowedSession> session, const WindowedRun& run);

  // GL, ImGui and the sound device; false with the reason.
  bool Init(std::string& error);
  // Shows the loading screen at once (before a blocking load or frame), with
  // a bar when `progress` (0..1) is given.
  void PresentLoading(double progress = -1) override;
  // Until the game quits, the window closes or a limit is reached; returns
  // the frames run.
  int64_t Run(const WindowedRun& run);

  // The player closed the window.
  bool quitRequested() const { return closed(); }

 protected:
  void PumpEvents() override;
  void BeforeFrame(double dt) override;
  void Present() override;
  void SceneStarted() override;
  void ReleaseInput() override;
  void Hidden(bool hidden) override;

 private:
  void SyncScreenSize();
  void AfterFrame();
  // Draws the frame unless it would show the same picture as the last; true
  // when it did. A capture always draws.
  bool Render(const std::string* capture);
  void Capture(const std::string& path, int pw, int ph);

  Engine& engine_;
  GlWindow& window_;
  std::unique_ptr<SdlInput> input_;
  std::unique_ptr<SdlGamepad> gamepad_;
  std::unique_ptr<Inspector> inspector_;
  std::unique_ptr<TextureCache> textures_;
  std::unique_ptr<GlRenderer> renderer_;
  std::unique_ptr<UiPainter> painter_;
  SdlAudioBackend* audio_ = nullptr;  // owned by the engine's audio service
  bool imgui_ = false;
  bool blocked_ = false;
  int width_ = 0, height_ = 0;
  std::string capturePath_;  // the running Run's screenshot file
  FrameFingerprint fingerprint_;
  bool drewLast_ = true;  // the last frame's picture was drawn
};

}  // namespace hb
