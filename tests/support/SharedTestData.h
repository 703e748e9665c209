// The shared corpora (PngSuite, JSONTestSuite) live beside the repository, not
// in it: -DHB_SHARED_TESTDATA=<dir> points at them, and a clone without them
// skips the tests that read them, naming the folder it looked for.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>

#define HB_REQUIRE_SHARED_TESTDATA(sub)                                                                \
  do {                                                                                                 \
    const std::filesystem::path hbSharedDir = std::filesystem::path(HB_SHARED_TESTDATA) / (sub);      \
    if (!std::filesystem::is_directory(hbSharedDir))                                                   \
      GTEST_SKIP() << "shared test data not found: " << hbSharedDir.string()                           \
                   << " (configure with -DHB_SHARED_TESTDATA=<dir>)";                                 \
  } while (0)
