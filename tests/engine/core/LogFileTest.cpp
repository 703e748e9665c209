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

// Control characters reach neither the terminal nor the file as themselves;
// the game's own lines, newlines and tabs included, keep their text.
TEST(LogFile, ControlCharactersAreEscapedInEveryLine) {
  const std::string path = (std::filesystem::temp_directory_path() / "hb_logfile_escape_test.log").string();
  std::filesystem::remove(path);
  Log log;
  log.SetEcho(false);
  log.OpenFile(path);
  log.Write(false, "AllDataJson: \x1b[2J\x1b]0;owned\x07<html>\r");
  log.Write(false, "C1 \xc2\x9b" "31m, not C1: \xc3\xa9");
  log.Write(true, "Scene 'x' couldn't be loaded:\n\tno such scene");
  ASSERT_EQ(log.lines().size(), 3u);
  EXPECT_EQ(log.lines()[0].text, "AllDataJson: \\x1B[2J\\x1B]0;owned\\x07<html>\\x0D");
  EXPECT_EQ(log.lines()[1].text, "C1 \\xC2\\x9B31m, not C1: \xc3\xa9");
  EXPECT_EQ(log.lines()[2].text, "Scene 'x' couldn't be loaded:\n\tno such scene");
  std::ifstream in(path, std::ios::binary);
  const std::string file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  for (char c : file) EXPECT_TRUE(c == '\n' || c == '\t' || static_cast<unsigned char>(c) >= 0x20) << int(c);
  EXPECT_EQ(Lines(path).size(), 4u);
  std::filesystem::remove(path);
}

// A server reply in a log line: one line whatever it holds, cut short when
// long, never in the middle of a character.
TEST(LogFile, ExcerptsOfOutsideTextStayOnOneLineAndShort) {
  EXPECT_EQ(Log::Excerpt("{\"a\": 1}"), "{\"a\": 1}");
  EXPECT_EQ(Log::Excerpt("ok\n2026-12-24 10:00:00.000 error: forged\r\n"),
            "ok\\x0A2026-12-24 10:00:00.000 error: forged\\x0D\\x0A");
  EXPECT_EQ(Log::Excerpt(std::string(10, 'x'), 4), "xxxx... (10 bytes in all)");
  EXPECT_EQ(Log::Excerpt("ab\xc3\xa9" "cd", 3), "ab... (6 bytes in all)");
  const std::string big(1 << 20, 'y');
  EXPECT_EQ(Log::Excerpt(big).size(), Log::kMaxExcerptBytes + std::string("... (1048576 bytes in all)").size());
}

}  // namespace
}  // namespace hb::test
