/* The OGG decoder built into the audio fuzz target, so that it is
   instrumented along with our code (the shared library is not). */
#include <stb_vorbis.h>
