// The game's window with its OpenGL 3.3 core context (OpenGL ES 3.0 where
// the build's GL is WebGL2, app/GlApi.h). Opening it is the test
// of whether this machine can show the game at all.
#pragma once

#include <memory>
#include <string>

struct SDL_Window;

namespace hb {

struct WindowSpec {
  std::string title = "Hoofbeat";
  int width = 1280;
  int height = 720;
  bool fullscreen = false;
  bool hidden = false;  // for probing: no window flashes on screen
  bool highDpi = true;  // a drawable denser than the window's own coordinates, where the display has one
};

class GlWindow {
 public:
  // Null, with the reason in `error`, when no window or no GL 3.3 context can be had.
  static std::unique_ptr<GlWindow> Open(const WindowSpec& spec, std::string& error);
  ~GlWindow();
  GlWindow(const GlWindow&) = delete;
  GlWindow& operator=(const GlWindow&) = delete;

  SDL_Window* sdl() const { return window_; }
  void* context() const { return context_; }
  bool vsync() const { return vsync_; }
  // Window size in screen coordinates (what mouse events use) and in pixels.
  void Size(int& width, int& height) const;
  void DrawableSize(int& width, int& height) const;
  void Swap();

 private:
  GlWindow() = default;
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  bool vsync_ = false;
};

}  // namespace hb
