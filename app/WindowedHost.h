// Runs the engine in a window on the real clock: one engine frame per
// displayed frame (vsync, else paced to 60 Hz), input from SDL, the scene
// drawn by GlRenderer and the UI and overlays through Dear ImGui, sound
// through SDL2_mixer. The application pauses while the window is minimised.
//
// A loading screen is shown at start-up, and before the first frame of every
// newly loaded scene (or when a load is pending between frames): that frame
// may block, waiting for a download.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace hb {

class Engine;
class GlRenderer;
class GlWindow;
class Inspector;
class SdlAudioBackend;
class SdlGamepad;
class SdlInput;
class TextureCache;
class UiPainter;
class HostWaitScreen;

struct WindowedRun {
  std::optional<int64_t> maxFrames;
  std::optional<double> maxSeconds;
  std::string screenshotPath;  // the last frame shown is written here as PNG
  bool paced = true;           // false: each frame follows the last at once (to measure)
};

class WindowedHost {
 public:
  // The window must outlive the host; the engine must not be headless.
  WindowedHost(Engine& engine, GlWindow& window);
  ~WindowedHost();
  WindowedHost(const WindowedHost&) = delete;
  WindowedHost& operator=(const WindowedHost&) = delete;

  // GL, ImGui and the sound device; false with the reason.
  bool Init(std::string& error);
  // Shows the loading screen at once (before a blocking load or frame), with
  // a bar when `progress` (0..1) is given.
  void PresentLoading(double progress = -1);
  // Until the game quits, the window closes or a limit is reached; returns
  // the frames run.
  int64_t Run(const WindowedRun& run);

  bool quitRequested() const { return closed_; }

 private:
  friend class HostWaitScreen;
  void PumpEvents();
  void SyncScreenSize();
  void Render(const std::string* capture);
  void SetMinimised(bool minimised);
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
  std::shared_ptr<HostWaitScreen> wait_;  // the engine holds it too
  bool imgui_ = false;
  bool closed_ = false;
  bool minimised_ = false;
  bool blocked_ = false;
  int width_ = 0, height_ = 0;
  uint64_t sceneLoads_ = 0;  // a reload of the same scene counts too
  std::string capturePath_;  // the running Run's screenshot file
};

}  // namespace hb
