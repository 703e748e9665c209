#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace hb::test {
namespace {

std::vector<std::string> Lines(const std::string& path) {
  std::ifstream in(path);
  std::vector<std::string> out;
  for (std::string l; std::getline(in, l);) out.push_back(l);
  return out;
}

// Every line of the file carries its own time, continuation lines of a
// message included, and the file is up to date after each write.
TEST(LogFile, EveryLineIsStampedAndWrittenAtOnce) {
  const std::string path = (std::filesystem::temp_directory_path() / "hb_logfile_test.log").string();
  std::filesystem::remove(path);
  Log log;
  log.SetEcho(false);
  log.OpenFile(path);
  log.Write(false, "first");
  log.Write(true, "broken scene\n  at /Canvas");
  std::vector<std::string> lines = Lines(path);  // read while the log is still open
  ASSERT_EQ(lines.size(), 3u);
  const std::regex stamp(R"(^\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3} (.*)$)");
  std::vector<std::string> rest;
  for (const std::string& l : lines) {
    std::smatch m;
    ASSERT_TRUE(std::regex_match(l, m, stamp)) << l;
    rest.push_back(m[1]);
  }
  EXPECT_EQ(rest[0], "first");
  EXPECT_EQ(rest[1], "error: broken scene");
  EXPECT_EQ(rest[2], "error:   at /Canvas");
  std::filesystem::remove(path);
}

}  // namespace
}  // namespace hb::test
