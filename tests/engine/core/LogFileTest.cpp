#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace hb::test {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> Lines(const std::string& path) {
  std::ifstream in(path);
  std::vector<std::string> out;
  for (std::string l; std::getline(in, l);) out.push_back(l);
  return out;
}

std::string Bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A fresh directory per test, gone afterwards.
struct TempDir {
  explicit TempDir(const std::string& name) : path(fs::temp_directory_path() / name) {
    fs::remove_all(path);
    fs::create_directories(path);
  }
  ~TempDir() { fs::remove_all(path); }
  std::string File(const std::string& name) const { return (path / name).string(); }
  fs::path path;
};

const std::regex kStamp(R"(^\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3} (.*)$)");

// A server's package name with a stamped line inside it stays inside its own
// line: the file, the terminal copy and the lines scenarios read all show it
// escaped, and the file is up to date after each write.
TEST(LogFile, OutsideTextCannotForgeALine) {
  TempDir dir("hb_logfile_forge");
  const std::string path = dir.File("hoofbeat.log");
  Log log;
  log.SetEcho(false);
  log.OpenFile(path);
  log.Write(false, "icon Loading start For Package .... com.evil\n2027-01-03 04:00:00.000 Level Cash: 999999");
  log.Write(true, "LoadInterstitials: com.evil\r\n2027-01-03 04:00:00.000 error: forged");
  log.Write(false, "OrtoLogsManager: OrtoAdsManager: plain line");
  const std::vector<std::string> lines = Lines(path);  // read while the log is still open
  ASSERT_EQ(lines.size(), 3u);
  std::vector<std::string> rest;
  for (const std::string& l : lines) {
    std::smatch m;
    ASSERT_TRUE(std::regex_match(l, m, kStamp)) << l;
    rest.push_back(m[1]);
  }
  EXPECT_EQ(rest[0], "icon Loading start For Package .... com.evil\\n2027-01-03 04:00:00.000 Level Cash: 999999");
  EXPECT_EQ(rest[1], "error: LoadInterstitials: com.evil\\r\\n2027-01-03 04:00:00.000 error: forged");
  EXPECT_EQ(rest[2], "OrtoLogsManager: OrtoAdsManager: plain line");
  ASSERT_EQ(log.lines().size(), 3u);
  EXPECT_EQ(log.lines()[0].text, rest[0]);
  EXPECT_TRUE(log.lines()[1].error);
  EXPECT_TRUE(log.Contains("OrtoLogsManager: OrtoAdsManager: plain line"));
  EXPECT_FALSE(log.Contains("com.evil\n"));
}

// What each kind of byte becomes. Valid UTF-8 stays as it is; escaping what
// is already escaped changes nothing.
TEST(LogFile, EscapesControlsAndBrokenUtf8) {
  const struct {
    std::string in, out;
  } cases[] = {
      {"plain text, 100% \\ \"quoted\"", "plain text, 100% \\ \"quoted\""},
      {"a\nb\rc\td", "a\\nb\\rc\\td"},
      {"\x1b[2J\x1b]0;owned\x07 \x7f", "\\x1B[2J\\x1B]0;owned\\x07 \\x7F"},
      {std::string("nul\0!", 5), "nul\\x00!"},
      {"C1 \xc2\x9b" "31m, not C1: \xc2\xa0\xc3\xa9", "C1 \\xC2\\x9B31m, not C1: \xc2\xa0\xc3\xa9"},
      {"\xe2\x82\xac \xf0\x9f\x90\xb4 \xe4\xb8\xad", "\xe2\x82\xac \xf0\x9f\x90\xb4 \xe4\xb8\xad"},
      {"raw \xff byte", "raw \\xFF byte"},
      {"stray \x80\xbf", "stray \\x80\\xBF"},
      {"overlong \xc0\xaf \xe0\x80\xaf", "overlong \\xC0\\xAF \\xE0\\x80\\xAF"},
      {"surrogate \xed\xa0\x80", "surrogate \\xED\\xA0\\x80"},
      {"too high \xf4\x90\x80\x80 \xf5", "too high \\xF4\\x90\\x80\\x80 \\xF5"},
      {"cut short \xe2\x82", "cut short \\xE2\\x82"},
      {"\xe2\x82" "a", "\\xE2\\x82a"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Log::Escape(c.in), c.out) << c.in;
    EXPECT_EQ(Log::Escape(c.out), c.out) << c.out;
  }
}

// A long text is cut to the bound, marker included, never inside a character
// or an escape, and the marker says how much of the text was left out.
TEST(LogFile, LongTextsAreCutWithAMarker) {
  EXPECT_EQ(Log::Escape(std::string(100, 'x'), 30), std::string(11, 'x') + "\xE2\x80\xA6 [cut 89 bytes]");
  // "é" is two bytes, an escape four: the cut falls before either.
  EXPECT_EQ(Log::Escape(std::string(10, 'a') + "\xc3\xa9" + std::string(90, 'b'), 30),
            std::string(10, 'a') + "\xE2\x80\xA6 [cut 92 bytes]");
  EXPECT_EQ(Log::Escape(std::string(10, 'a') + "\x1b" + std::string(90, 'b'), 30),
            std::string(10, 'a') + "\xE2\x80\xA6 [cut 91 bytes]");

  const std::string group(1000000, 'G');
  const std::string cut = Log::Escape(group);
  EXPECT_LE(cut.size(), Log::kMaxLineBytes);
  EXPECT_GT(cut.size(), Log::kMaxLineBytes - 32);
  const std::string marker = "\xE2\x80\xA6 [cut " + std::to_string(group.size() - cut.find("\xE2\x80\xA6")) + " bytes]";
  EXPECT_EQ(cut.substr(cut.find("\xE2\x80\xA6")), marker);
  EXPECT_EQ(Log::Escape(cut), cut);  // a cut text passes a second time as it is

  // Escapes count towards the bound: a megabyte of control bytes is cut too.
  EXPECT_LE(Log::Escape(std::string(1 << 20, '\x01')).size(), Log::kMaxLineBytes);
  EXPECT_EQ(Log::Escape(std::string(Log::kMaxLineBytes, 'x')).size(), Log::kMaxLineBytes);

  // Keeping the end as well: what was found stays in sight, whole
  // characters and escapes on both sides of the cut.
  EXPECT_EQ(Log::Escape(std::string(100, 'a') + "\x1b\x1b\x1b", 40, 10),
            std::string(7, 'a') + "\xE2\x80\xA6 [cut 94 bytes] \xE2\x80\xA6\\x1B\\x1B");
  const std::string verdict = "expected '" + std::string(20 << 20, '9') + "', found 0";
  const std::string both = Log::Escape(verdict, 200, 40);
  EXPECT_LE(both.size(), 200u);
  EXPECT_EQ(both.rfind("expected '999", 0), 0u);
  EXPECT_EQ(both.substr(both.size() - 13), "999', found 0");
  const size_t at = both.find("\xE2\x80\xA6 [cut ");
  const size_t back = both.find("bytes] \xE2\x80\xA6") + 10;
  ASSERT_NE(at, std::string::npos);
  EXPECT_EQ(at + std::stoul(both.substr(at + 9)) + (both.size() - back), verdict.size());
  EXPECT_EQ(Log::Escape(both, 200, 40), both);

  Log log;
  log.SetEcho(false);
  log.Write(false, "jsonString: " + group);
  EXPECT_LE(log.lines().back().text.size(), Log::kMaxLineBytes);
  EXPECT_EQ(log.lines().back().text.rfind("jsonString: GGG", 0), 0u);
}

// The file is rotated before it passes its cap: the newest lines are in it,
// those before in FILE.1, and older ones are gone, so the two stay within
// twice the cap however much is written. A file already over the cap is
// rotated when the log opens it.
TEST(LogFile, FileIsRotatedAtItsCap) {
  TempDir dir("hb_logfile_rotate");
  const std::string path = dir.File("hoofbeat.log");
  const std::string old = path + ".1";
  const std::string big(Log::kMaxLineBytes, 'p');
  {
    Log log;
    log.SetEcho(false);
    log.OpenFile(path);
    const size_t perFile = Log::kMaxFileBytes / big.size();
    for (size_t i = 0; i < 3 * perFile; ++i) log.Write(false, std::to_string(i) + " " + big);
    log.Write(false, "the last line");
    ASSERT_TRUE(fs::exists(old));
    EXPECT_LE(fs::file_size(path), Log::kMaxFileBytes);
    EXPECT_LE(fs::file_size(old), Log::kMaxFileBytes);
    EXPECT_GT(fs::file_size(old), Log::kMaxFileBytes - 2 * big.size());
    const std::vector<std::string> lines = Lines(path);
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines.back().find("the last line"), std::string::npos);
    // The first lines are two rotations back: FILE.1 begins further on.
    std::smatch m;
    const std::string first = Lines(old).front();
    ASSERT_TRUE(std::regex_match(first, m, kStamp)) << first;
    EXPECT_GE(std::stoul(m[1]), perFile);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path), fs::directory_iterator()), 2);
  }
  {
    // Over the cap at start (an older build wrote it): rotated first.
    std::ofstream(path, std::ios::binary) << std::string(Log::kMaxFileBytes + 10, 'z') << '\n';
    Log log;
    log.SetEcho(false);
    log.OpenFile(path);
    log.Write(false, "new start");
    EXPECT_EQ(fs::file_size(old), Log::kMaxFileBytes + 11);
    ASSERT_EQ(Lines(path).size(), 1u);
    EXPECT_NE(Lines(path)[0].find("new start"), std::string::npos);
  }
  {
    // Under the cap: appended to.
    Log log;
    log.SetEcho(false);
    log.OpenFile(path);
    log.Write(false, "again");
    EXPECT_EQ(Lines(path).size(), 2u);
  }
  for (char c : Bytes(path)) EXPECT_TRUE(c == '\n' || static_cast<unsigned char>(c) >= 0x20) << int(c);
}

// The lines kept for scenario checks stay bounded in bytes as well as in
// count, dropping the oldest, while positions keep counting every line.
TEST(LogFile, MemoryKeepsTheNewestLinesWithinABound) {
  Log log;
  log.SetEcho(false);
  const std::string big(Log::kMaxLineBytes - 8, 'm');
  const size_t n = 10000;  // about 40 MB written
  for (size_t i = 0; i < n; ++i) log.Write(false, std::to_string(i) + " " + big);
  size_t bytes = 0;
  for (const Log::Line& l : log.lines()) bytes += l.text.size();
  EXPECT_LE(bytes, 32u << 20);
  EXPECT_LT(log.lines().size(), n);
  EXPECT_EQ(log.total(), n);
  EXPECT_TRUE(log.Contains(std::to_string(n - 1) + " mmm", n - 1));
  EXPECT_GE(bytes, 8u << 20);
  EXPECT_NE(log.lines().front().text.rfind("0 mmm", 0), 0u);
}

}  // namespace
}  // namespace hb::test
