/* The resizer built into the fuzz target itself, so that it is instrumented
   along with our code (the shared library the game links is not). */
#define STB_IMAGE_RESIZE_IMPLEMENTATION
#include <stb/stb_image_resize.h>
