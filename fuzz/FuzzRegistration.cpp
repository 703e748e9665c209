// The engine fuzz targets register every module before the first input.
#include "engine/core/Registry.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  hb::RegisterLinkedModules();
  return 0;
}
