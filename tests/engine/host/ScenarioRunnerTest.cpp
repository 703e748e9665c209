#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/TypeBuilder.h"
#include "engine/host/HeadlessHost.h"
#include "engine/core/ScenarioSteps.h"
#include "engine/host/ScenarioRunner.h"
#include "support/TestEngine.h"

namespace hb {

// The values differ from the positions 0 and 1, so adding a Step to the counter shows whether a
// name was turned into its value.
enum class Step { Walk = 1, Trot = 3 };
HB_ENUM_NAMES(Step, Walk, Trot)

class Counter : public Component {
  HB_COMPONENT(Counter)
 public:
  int value = 0;
  // A script may give the member's name or its number: "Pace Walk" and "Pace 1" both add 1.
  void Pace(Step s) { value += static_cast<int>(s); }
  std::string word;
  std::vector<std::string> names;
  void Add(int n) { value += n; }
  float scale = 1;
  void Scale(float f) { scale = f; }
  // Leaves two traces, the field for "expect field" and a log line for "expect log".
  void Say(std::string w) {
    word = w;
    Log::Info("said " + w);
  }
  // Turns its object off from 100 upwards, but only when a frame runs, so a script has to step a
  // frame after "Add 100" before it can see the effect.
  void Update() override {
    if (value >= 100) gameObject()->SetActive(false);
  }
};
HB_REGISTER_EAGER(Counter) {
  t.Field("value", &Counter::value).Field("word", &Counter::word).Field("names", &Counter::names);
  t.Method("Add", &Counter::Add).Method("Say", &Counter::Say).Method("Pace", &Counter::Pace).Method("Scale", &Counter::Scale);
}

namespace {

struct RunResult {
  // 0 when the script passed, 1 when a step failed.
  int code;
  std::string out;
};

class Scenarios : public ::testing::Test {
 protected:
  std::filesystem::path dir = std::filesystem::temp_directory_path() /
                              ("hb-scn-" + std::to_string(::getpid()) + "-" +
                               ::testing::UnitTest::GetInstance()->current_test_info()->name());
  void SetUp() override {
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "Tiny.json") << R"({"objects": [
      {"name": "Root", "children": [
        {"name": "Counter", "components": [{"type": "Counter", "fields": {"names": ["Bay", "Dun Mare"]}}]},
        {"name": "Speaker", "components": [{"type": "AudioSource"}]}]}]})";
  }
  void TearDown() override { std::filesystem::remove_all(dir); }

  // Engine, host and runner are built anew on each call, so one test can run many scripts in a
  // row. The engine is declared first because the other two are built on it, and so it is also
  // destroyed last.
  RunResult Run(const std::string& script) {
    EngineConfig cfg = test::TestConfig();
    cfg.sceneDirs.push_back(dir.string());
    Engine engine(cfg);
    HeadlessHost host(engine);
    ScenarioRunner runner(engine, host);
    ::testing::internal::CaptureStdout();
    int code = runner.RunText(script);
    // Whatever shutting down prints has to come before the verdict, since the tests compare only
    // the last line.
    engine.Shutdown();
    runner.PrintVerdict();  // as the game does: last, after shutting down
    return {code, ::testing::internal::GetCapturedStdout()};
  }
  static std::string LastLine(const std::string& out) {
    std::string s = out;
    while (!s.empty() && s.back() == '\n') s.pop_back();
    // Without a newline left, rfind finds nothing and the whole text is the answer, an empty one
    // included. "a\nb\n" has lost its final newline by now and gives "b".
    return s.substr(s.rfind('\n') == std::string::npos ? 0 : s.rfind('\n') + 1);
  }
};

TEST_F(Scenarios, PassingScriptEndsWithTheStepCount) {
  // The value becomes 3 from Add 1, Pace Walk and Pace 1, one each. "Add 100" then makes it 103,
  // and the Update in the next frame turns the object off, which leaves it inactive but still
  // existing.
  RunResult r = Run(R"(# a comment
load Tiny
expect scene Tiny
call /Root/Counter#Counter Add 1
call /Root/Counter#Counter Pace Walk
call /Root/Counter#Counter Pace 1
call /Root/Counter#Counter Say "two words"   # trailing comment
expect field /Root/Counter#Counter.value 3
expect field /Root/Counter#Counter.word "two words"
expect log "said two words"
expect no-log "never said"
pref-int Level_Num 4
pref-str UserName "Rider One"
expect pref-int Level_Num 4
expect pref-str UserName "Rider One"
expect pref-absent Other
seconds 0.5
expect timescale 1
expect active /Root/Counter true
call /Root/Counter#Counter Add 100
frames 1
expect active /Root/Counter false
expect exists /Root/Counter true
expect exists /Nowhere false
)");
  EXPECT_EQ(r.code, 0) << r.out;
  // Only steps are counted; the comment on the first line is not among the 23.
  EXPECT_EQ(LastLine(r.out), "scenario passed: 23 steps");
}

TEST_F(Scenarios, FailingStepNamesItsLineWithExpectedAndFound) {
  struct Case {
    std::string script;
    std::string last;
  } cases[] = {
      {"load Tiny\n\nexpect field /Root/Counter#Counter.value 2\n",
       "scenario failed at line 3: expect field /Root/Counter#Counter.value: expected 2, found 0"},
      {"load Tiny\nexpect active /Missing true\n", "scenario failed at line 2: expect active: no object at /Missing"},
      {"load Nope\n", "scenario failed at line 1: load: Scene 'Nope' couldn't be loaded: no such scene"},
      {"load Tiny\nfly away\n", "scenario failed at line 2: unknown step 'fly'"},
      {"load Tiny\ncall /Root/Counter#Counter Pace Gallop\n",
       "scenario failed at line 2: call: operation 'Pace' takes a whole number or a member name, got \"Gallop\""},
      {"load Tiny\nexpect pref-int Missing 1\n", "scenario failed at line 2: expect pref-int Missing: expected 1, found absent"},
      {"load Tiny\ncall /Root/Counter#Counter Say \"open\n", "scenario failed at line 2: unclosed quote"},
  };
  for (const Case& c : cases) {
    RunResult r = Run(c.script);
    EXPECT_EQ(r.code, 1) << c.script;
    EXPECT_EQ(LastLine(r.out), c.last) << c.script;
  }
}

// A number that is not one, or out of range, stops the script at its line
// instead of reading as 0 (or, for a huge one, converting undefined).
TEST_F(Scenarios, MalformedNumbersAreRefusedAtTheirLine) {
  const std::string frames = "frames: expected a frame count from 0 to 10000000, got ";
  const std::string seconds = "seconds: expected seconds from 0 to 100000, got ";
  // Begins without a step name, unlike the others, because "pref-int" and "expect pref-int" share
  // this text and each row puts its own name in front.
  const std::string int32 = "expected a 32-bit whole number from -2147483648 to 2147483647, got ";
  const std::string coordinate = "set-position: expected a coordinate from -3.40282e+38 to 3.40282e+38, got ";
  // Several values lie just past a limit: 2147483648 is one more than a 32-bit whole number can
  // hold, and 1e39 fits a double but not a float. 1e308 is a valid double, yet far beyond the
  // 100000 seconds allowed.
  const std::pair<std::string, std::string> cases[] = {
      {"frames abc", frames + "'abc'"},
      {"frames -5", frames + "'-5'"},
      {"frames 2.5", frames + "'2.5'"},
      {"frames 12x", frames + "'12x'"},
      {"frames 99999999999999999999", frames + "'99999999999999999999'"},
      {"seconds nan", seconds + "'nan'"},
      {"seconds 1e308", seconds + "'1e308'"},
      {"seconds inf", seconds + "'inf'"},
      {"seconds -1", seconds + "'-1'"},
      {"seconds \"\"", seconds + "''"},
      {"pref-int Level abc", "pref-int: " + int32 + "'abc'"},
      {"pref-int Level 2147483648", "pref-int: " + int32 + "'2147483648'"},
      {"expect pref-int Level 1x", "expect pref-int: " + int32 + "'1x'"},
      {"set-position /Root a b c", coordinate + "'a'"},
      {"set-position /Root 1 2 1e39", coordinate + "'1e39'"},
      {"expect timescale fast", "expect timescale: expected a time scale from 0 to 1.79769e+308, got 'fast'"},
      {"call /Root/Counter#Counter Add 1e10",
       "call: operation 'Add' takes a whole number, got 10000000000.0"},
      {"call /Root/Counter#Counter Add 1.5", "call: operation 'Add' takes a whole number, got 1.5"},
      {"call /Root/Counter#Counter Scale 1e39", "call: operation 'Scale' takes a number, got 1e+39"},
  };
  for (const auto& [step, reason] : cases) {
    RunResult r = Run("load Tiny\npref-int Level 1\n" + step + "\n");
    EXPECT_EQ(r.code, 1) << step;
    EXPECT_EQ(LastLine(r.out), "scenario failed at line 3: " + reason) << step;
  }
  // The counterpart: a plus sign, fractions, exponents and negative values are all proper numbers
  // where the range allows them.
  RunResult ok = Run("load Tiny\nframes +2\nseconds 0.25\nseconds 1e-1\nset-position /Root 1 -2.5 3e1\n"
                     "pref-int Level -7\nexpect pref-int Level -7\n");
  EXPECT_EQ(ok.code, 0) << ok.out;
}

// Whatever a script or the game echoes into a verdict, it stays one line of
// plain text, and a huge value is cut with the end of the line kept.
TEST_F(Scenarios, VerdictsAreOneSafeLine) {
  const std::string frames = "scenario failed at line 3: frames: expected a frame count from 0 to 10000000, got ";
  RunResult esc = Run("load Tiny\npref-int Level 1\nframes '1\x1b[31m'\n");
  EXPECT_EQ(LastLine(esc.out), frames + "'1\\x1B[31m'");

  RunResult big = Run("load Tiny\npref-int Level 1\nframes " + std::string(20 << 20, '9') + "\n");
  const std::string last = LastLine(big.out);
  EXPECT_EQ(big.code, 1);
  EXPECT_LE(last.size(), Log::kMaxLineBytes);
  EXPECT_EQ(last.rfind(frames + "'999", 0), 0u) << last.substr(0, 200);
  EXPECT_NE(last.find(" bytes] \xE2\x80\xA6" "999"), std::string::npos);
  EXPECT_EQ(last.substr(last.size() - 4), "999'");

  // Texts the game holds, from a scene file and from a call.
  std::ofstream(dir / "Odd.json") << R"({"objects": [
      {"name": "C", "components": [{"type": "Counter", "fields": {"word": "two\nlines"}}]}]})";
  RunResult scene = Run("load Odd\nexpect field /C#Counter.word \"one\"\n");
  EXPECT_EQ(LastLine(scene.out),
            "scenario failed at line 2: expect field /C#Counter.word: expected \"one\", found \"two\\nlines\"");
  RunResult called = Run("load Odd\ncall /C#Counter Say \"raw \xff\"\nexpect field /C#Counter.word \"one\"\n");
  EXPECT_EQ(LastLine(called.out),
            "scenario failed at line 3: expect field /C#Counter.word: expected \"one\", found \"raw \\xFF\"");
}

// Built-in and module steps, one word or several, hyphenated or not, all go
// through one look-up and one argument check.
TEST_F(Scenarios, EveryStepParsesOneWay) {
  // Holds, in alphabetical order, the words that may follow a separate "expect". The hyphenated
  // "expect-playing" is a step of its own, so it is not listed and turns up only as a suggestion.
  const std::string expectWords =
      "expect is followed by one of: active, exists, field, log, no-log, pref-absent, pref-int, pref-str, scene, "
      "session, text, timescale";
  // An empty second text means the line has to pass; otherwise it is the whole reason printed
  // after the line number. Indexes count from 0, so names[1] is "Dun Mare".
  const std::pair<std::string, std::string> cases[] = {
      {"expect active /Root/Counter true", ""},
      {"expect-playing /Root/Speaker false", ""},
      {"key-down Space", ""},
      {"expect exists '/Root/Counter' true   # quoted path, comment after", ""},
      {"expect field \"/Root/Counter#Counter.word\" \"\"", ""},
      {"expect field /Root/Counter#Counter.names [\"Bay\", \"Dun Mare\"]", ""},
      {"expect field /Root/Counter#Counter.names[1] \"Dun Mare\"", ""},
      {"fly away", "unknown step 'fly'"},
      {"expect", "unknown step 'expect'; " + expectWords},
      {"expect bogus /Root true", "unknown step 'expect bogus'; " + expectWords},
      {"expect playing /Root/Speaker false",
       "unknown step 'expect playing'; " + expectWords + " (did you mean 'expect-playing'?)"},
      {"expect-active /Root/Counter true", "unknown step 'expect-active' (did you mean 'expect active'?)"},
      {"expect active /Root/Counter", "missing true|false (usage: expect active PATH true|false)"},
      {"expect-playing /Root/Speaker", "missing true|false (usage: expect-playing PATH true|false)"},
      {"expect active /Root/Counter yes", "expected true|false, got 'yes' (usage: expect active PATH true|false)"},
      {"click", "missing PATH (usage: click PATH)"},
      {"call /Root/Counter#Counter", "missing Operation (usage: call PATH#Type Operation [ARG...])"},
      {"expect field /Root/Counter#Counter.word", "missing V (usage: expect field PATH#Type.field V...)"},
      {"load Tiny again", "unexpected 'again' (usage: load NAME)"},
      {"key-up Space Return", "unexpected 'Return' (usage: key-up KEY)"},
      {"expect text /Root \"open", "unclosed quote"},
      {"expect field /Root/Counter#Counter.names [\"Bay\"]",
       "expect field /Root/Counter#Counter.names: expected [\"Bay\"], found [\"Bay\",\"Dun Mare\"]"},
  };
  for (const auto& [line, failure] : cases) {
    RunResult r = Run("load Tiny\n" + line + "\n");
    if (failure.empty()) {
      EXPECT_EQ(LastLine(r.out), "scenario passed: 2 steps") << line;
    } else {
      EXPECT_EQ(LastLine(r.out), "scenario failed at line 2: " + failure) << line;
    }
  }
}

// A second claim on a step's words, or a usage the dispatcher cannot read,
// stops the program at start-up instead of silently replacing a step.
TEST(ScenarioStepRegistry, RefusesClashesAndUnreadableUsage) {
  // Does nothing but succeed, since a refusal has to come at registration, before any step is run.
  ScenarioStepFn pass = [](ScenarioContext&, const ScenarioArgs&, std::string&) { return true; };
  struct Case {
    const char* words;
    const char* usage;
    const char* reason;
  } cases[] = {
      {"expect active", "PATH", "registered twice"},
      {"expect trotting", "[PATH] SPEED", "a required argument after an optional one"},
      {"expect cantering", "PATH... SPEED", "an argument after NAME"},
  };
  // EXPECT_DEATH makes the call in a child process, so the registry of this one stays as it was,
  // and matches the reason against what the child wrote to stderr. The first row clashes with the
  // "expect active" that is already registered.
  for (const Case& c : cases) EXPECT_DEATH(ScenarioSteps::Add(c.words, c.usage, pass), c.reason) << c.words;
}

TEST(ScenarioTokens, ShellLikeQuoting) {
  std::vector<ScenarioToken> t;
  std::string err;
  ASSERT_TRUE(TokenizeScenarioLine(R"(type /A/B "say \"hi\"" 'single one' plain # gone)", t, err));
  // The five are type, /A/B, the two quoted texts and plain; the # begins a comment, so "gone" is
  // dropped.
  ASSERT_EQ(t.size(), 5u);
  EXPECT_EQ(t[2].text, "say \"hi\"");
  // The quotes themselves are gone from the text, with \" turned into a plain quote mark, so this
  // flag tells that they were there.
  EXPECT_TRUE(t[2].quoted);
  EXPECT_EQ(t[3].text, "single one");
  EXPECT_EQ(t[4].text, "plain");
  EXPECT_FALSE(t[4].quoted);
}

}  // namespace
}  // namespace hb
