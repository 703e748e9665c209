#include "app/GlWindow.h"

#include <SDL.h>

#include "app/GlApi.h"

namespace hb {

std::unique_ptr<GlWindow> GlWindow::Open(const WindowSpec& spec, std::string& error) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    error = std::string("no video device: ") + SDL_GetError();
    return nullptr;
  }
  std::unique_ptr<GlWindow> w(new GlWindow());
  // OpenGL ES 3.0 is WebGL2.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, kGles ? 0 : 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, kGles ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
  if (!kGles) SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE;
  if (spec.highDpi) flags |= SDL_WINDOW_ALLOW_HIGHDPI;
  if (spec.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  if (spec.hidden) flags |= SDL_WINDOW_HIDDEN;
  w->window_ = SDL_CreateWindow(spec.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, spec.width,
                                spec.height, flags);
  if (!w->window_) {
    error = std::string("no window: ") + SDL_GetError();
    return nullptr;
  }
  w->context_ = SDL_GL_CreateContext(w->window_);
  if (!w->context_) {
    error = std::string("no ") + kGlContextName + " context: " + SDL_GetError();
    return nullptr;
  }
  SDL_GL_MakeCurrent(w->window_, w->context_);
  if (const int version = GlContextVersion(); !kGles && version < 33) {
    error =
        "OpenGL 3.3 is needed, the driver offers " + std::to_string(version / 10) + "." + std::to_string(version % 10);
    return nullptr;
  }
  w->vsync_ = SDL_GL_SetSwapInterval(1) == 0;
  return w;
}

GlWindow::~GlWindow() {
  // Undone in reverse order: the context before its window, and both before the video subsystem.
  // Either may be null after a failed Open.
  if (context_) SDL_GL_DeleteContext(context_);
  if (window_) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

void GlWindow::Size(int& width, int& height) const { SDL_GetWindowSize(window_, &width, &height); }

// In pixels, which can exceed the window size on a high-density display; viewports need this one.
void GlWindow::DrawableSize(int& width, int& height) const { SDL_GL_GetDrawableSize(window_, &width, &height); }

void GlWindow::Swap() { SDL_GL_SwapWindow(window_); }

}  // namespace hb
