// tinygltf as the engine uses it: glTF parsing only. Pictures inside a model
// are not decoded (materials come from base colours and the scenes), and
// nothing is read from or written to files behind the engine's back: a
// model carries its buffers. Include this, never <tiny_gltf.h> itself, so
// every user sees the same configuration.
#pragma once

#ifndef TINYGLTF_NO_STB_IMAGE
#define TINYGLTF_NO_STB_IMAGE
#endif
#ifndef TINYGLTF_NO_STB_IMAGE_WRITE
#define TINYGLTF_NO_STB_IMAGE_WRITE
#endif
#ifndef TINYGLTF_NO_EXTERNAL_IMAGE
#define TINYGLTF_NO_EXTERNAL_IMAGE
#endif
#ifndef TINYGLTF_NO_FS
#define TINYGLTF_NO_FS
#endif

#include <fstream>  // its writer names file streams even without file access

#include <tiny_gltf.h>
