#include <gtest/gtest.h>

#include "engine/core/Registry.h"

int main(int argc, char** argv) {
  // The modules this test binary links (CMake writes the list).
  hb::RegisterLinkedModules();
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
