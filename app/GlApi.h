// The GL entry points and the shading-language header of this build: desktop
// GL 3.3 core through libepoxy, or OpenGL ES 3.0 (WebGL2) in the browser. The
// renderer's shaders are written in the subset both languages share.
#pragma once

#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif

namespace hb {

#ifdef __EMSCRIPTEN__
inline constexpr bool kGles = true;  // the context to ask for: OpenGL ES 3.0, else 3.3 core
inline constexpr const char* kGlslHeader = "#version 300 es\nprecision highp float;\nprecision highp int;\n";
inline constexpr const char* kImGuiGlslVersion = "#version 300 es";
inline constexpr const char* kGlContextName = "WebGL2";
// The version the context offers, as major * 10 + minor.
inline int GlContextVersion() { return 30; }
#else
inline constexpr bool kGles = false;
inline constexpr const char* kGlslHeader = "#version 330 core\n";
inline constexpr const char* kImGuiGlslVersion = "#version 330 core";
inline constexpr const char* kGlContextName = "OpenGL 3.3 core";
inline int GlContextVersion() { return epoxy_gl_version(); }
#endif

}  // namespace hb
