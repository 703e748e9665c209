// A store file in a fresh temp dir, with the store's messages kept.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "engine/prefs/PreferenceStore.h"
#include "support/TempDir.h"

namespace hb::test {

class PrefsFixture : public ::testing::Test {
 protected:
  PreferenceStore Open() {
    return PreferenceStore(path_, [this](std::string_view m) { messages_.emplace_back(m); });
  }
  bool Logged(std::string_view text) const {
    for (const std::string& m : messages_)
      if (m.find(text) != std::string::npos) return true;
    return false;
  }

  TempDir tmp_{"hb-prefs"};
  std::string dir_ = tmp_.path;
  std::string path_ = dir_ + "/prefs.sqlite";
  std::vector<std::string> messages_;
};

}  // namespace hb::test
