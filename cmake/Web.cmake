# The browser build: the same targets as on the desktop, with the libraries
# that scripts/setup-web cross-compiled into HB_WEB_PREFIX standing in for
# Debian's packages. Each stand-in keeps the desktop's target name.
set(HB_WEB_PREFIX "$ENV{HOME}/.cache/hoofbeat-web/prefix" CACHE PATH "Libraries built by scripts/setup-web")
if(NOT EXISTS "${HB_WEB_PREFIX}/.imgui.done" OR NOT EXISTS "${HB_WEB_PREFIX}/.vorbis.done")
  message(FATAL_ERROR "No web libraries in ${HB_WEB_PREFIX}: run scripts/setup-web first")
endif()
set(inc "${HB_WEB_PREFIX}/include")
set(lib "${HB_WEB_PREFIX}/lib")

function(hb_web_library name)
  cmake_parse_arguments(L "" "" "INCLUDES;LIBS;OPTIONS" ${ARGN})
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  if(L_INCLUDES)
    set_property(TARGET ${name} PROPERTY INTERFACE_INCLUDE_DIRECTORIES ${L_INCLUDES})
  endif()
  if(L_LIBS OR L_OPTIONS)
    set_property(TARGET ${name} PROPERTY INTERFACE_LINK_LIBRARIES ${L_LIBS} ${L_OPTIONS})
  endif()
endfunction()

hb_web_library(nlohmann_json::nlohmann_json INCLUDES ${inc})
hb_web_library(glm::glm INCLUDES ${inc})
hb_web_library(Threads::Threads)  # nothing on the page runs on another thread
hb_web_library(PkgConfig::BULLET INCLUDES ${inc}/bullet
  LIBS ${lib}/libBulletDynamics.a ${lib}/libBulletCollision.a ${lib}/libLinearMath.a)
hb_web_library(PkgConfig::SQLITE3 INCLUDES ${inc} LIBS ${lib}/libsqlite3.a)
hb_web_library(PkgConfig::CURL)  # the browser's fetch takes its place
hb_web_library(PkgConfig::PNG INCLUDES ${inc} LIBS ${lib}/libpng16.a ${lib}/libz.a)
hb_web_library(PkgConfig::JPEG INCLUDES ${inc} LIBS ${lib}/libjpeg.a)
hb_web_library(PkgConfig::VORBISFILE INCLUDES ${inc} LIBS ${lib}/libvorbisfile.a ${lib}/libvorbis.a ${lib}/libogg.a)
hb_web_library(PkgConfig::SDL2 INCLUDES ${inc}/SDL2 LIBS ${lib}/libSDL2.a)
hb_web_library(PkgConfig::SDL2_MIXER INCLUDES ${inc}/SDL2 LIBS ${lib}/libSDL2_mixer.a)
hb_web_library(PkgConfig::EPOXY)  # WebGL2 needs no loader
hb_web_library(PkgConfig::IMGUI INCLUDES ${inc}/imgui LIBS ${lib}/libimgui.a)
# Debian ships stb's implementations in a shared library; here they are compiled in.
add_library(hb_stb_impl STATIC ${CMAKE_CURRENT_LIST_DIR}/web/StbImplementation.c)
target_include_directories(hb_stb_impl PUBLIC ${inc}/stb)
target_compile_options(hb_stb_impl PRIVATE -w)
hb_web_library(PkgConfig::STB INCLUDES ${inc} ${inc}/stb LIBS hb_stb_impl)

# Stand-ins for the few C++20 headers the browser compiler's library lacks.
include_directories(BEFORE SYSTEM ${CMAKE_CURRENT_LIST_DIR}/web/include)
add_compile_options($<$<COMPILE_LANGUAGE:CXX>:-fcoroutines-ts> $<$<COMPILE_LANGUAGE:CXX>:-Wno-deprecated-experimental-coroutine>)

# The page is downloaded on every first visit: the code is optimised for size,
# with no debug information, and the linker's wasm-opt pass runs at the same
# level. HB_WEB_OPT=-O3 builds for speed instead.
set(HB_WEB_OPT "-Oz" CACHE STRING "Optimisation of the page's code")
foreach(lang C CXX)
  set(CMAKE_${lang}_FLAGS_RELEASE "${HB_WEB_OPT} -DNDEBUG")
endforeach()
add_link_options(${HB_WEB_OPT})

# C++ exceptions are caught (the JSON reader throws); Asyncify lets a blocking
# call wait for the browser without a thread.
add_compile_options(-fexceptions -sDISABLE_EXCEPTION_CATCHING=0)
add_link_options(-fexceptions -sDISABLE_EXCEPTION_CATCHING=0)
