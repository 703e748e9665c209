/*
 * Checks how a command line, environment variables and built-in defaults combine into one Settings
 * value, or into an error message when an input is refused. Most tests go through ParseWith, which
 * hands the parser a made-up argument list and a map in place of the process environment, so the
 * machine's own variables play no part. Parsed sits on top of it for input that must be accepted,
 * while tests of refused input look at the Outcome itself. Large tables drive the precedence,
 * error and help tests, so a new flag needs a row in them. The last test alone reads the real
 * environment, and clears the variable it sets.
 */
#include "app/Settings.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Enum.h"

namespace hb {
namespace {

using Env = Settings::Environment;

// A refused input leaves `settings` empty and puts the message in `error`.
struct Outcome {
  std::optional<Settings> settings;
  std::string error;
};

// Puts a program name in front, as in a real argv. The pointers refer to the strings in `args`,
// which is held by value and so outlives the Parse call; the list has no closing null pointer,
// only its count. The last argument is the content folder used when neither flag nor variable
// names one.
Outcome ParseWith(std::vector<std::string> args, const Env& env = {{"HOME", "/home/rider"}}) {
  std::vector<const char*> argv{"hoofbeat"};
  for (const std::string& a : args) argv.push_back(a.c_str());
  Outcome r;
  r.settings = Settings::Parse(static_cast<int>(argv.size()), argv.data(), env, &r.error, "/opt/hoofbeat/content");
  return r;
}

// For input that must parse. ASSERT macros need a void function, so a failure is recorded with
// EXPECT and default settings are returned, which lets the test go on to its other checks.
Settings Parsed(std::vector<std::string> args, const Env& env = {{"HOME", "/home/rider"}}) {
  Outcome r = ParseWith(std::move(args), env);
  EXPECT_TRUE(r.settings) << r.error;
  return r.settings.value_or(Settings{});
}

TEST(SettingsTest, DefaultsWithNothingGiven) {
  Settings s = Parsed({});
  EXPECT_TRUE(s.engine.headless);  // no display in the environment
  EXPECT_FALSE(s.help);
  EXPECT_FALSE(s.hasWindowCheck);
  EXPECT_EQ(s.scene, "");
  EXPECT_TRUE(s.engine.sceneDirs.empty());
  EXPECT_EQ(s.script, "");
  // Both limits are optional: unset is different from 0, and the help text gives it as "run until
  // quit".
  EXPECT_FALSE(s.frames);
  EXPECT_FALSE(s.seconds);
  EXPECT_DOUBLE_EQ(s.frameDt, 1.0 / 60.0);
  // Built from HOME, since the default test environment has no XDG_DATA_HOME.
  EXPECT_EQ(s.engine.dataDir, "/home/rider/.local/share/hoofbeat");
  EXPECT_EQ(s.engine.contentDir, "/opt/hoofbeat/content");
  EXPECT_EQ(s.engine.platform, "Android");
  EXPECT_EQ(s.engine.appId, "com.hoofbeat.game");
  EXPECT_EQ(s.engine.appVersion, HB_VERSION);
  EXPECT_TRUE(s.engine.echoLog);
  EXPECT_FALSE(s.services.domain.has_value());  // the scene decides unless told
  EXPECT_TRUE(s.services.domainUrls.empty());   // every member keeps its built-in address
  EXPECT_EQ(s.window.width, 1280);
  EXPECT_EQ(s.window.height, 720);
  EXPECT_FALSE(s.window.fullscreen);
}

TEST(SettingsTest, EnvironmentDecidesTheDefaultDataDirAndHost) {
  EXPECT_EQ(Parsed({}, {{"XDG_DATA_HOME", "/xdg"}, {"HOME", "/h"}}).engine.dataDir, "/xdg/hoofbeat");
  // Only an absolute XDG_DATA_HOME is taken; a relative or empty one falls back to HOME.
  EXPECT_EQ(Parsed({}, {{"XDG_DATA_HOME", "relative"}, {"HOME", "/h"}}).engine.dataDir, "/h/.local/share/hoofbeat");
  EXPECT_EQ(Parsed({}, {{"XDG_DATA_HOME", ""}, {"HOME", "/h"}}).engine.dataDir, "/h/.local/share/hoofbeat");
  // With neither variable there must still be some folder; which one is left open here.
  EXPECT_FALSE(Parsed({}, {}).engine.dataDir.empty());
  // Either display variable is enough for a windowed run, and --headless overrules it.
  EXPECT_FALSE(Parsed({}, {{"DISPLAY", ":0"}}).engine.headless);
  EXPECT_FALSE(Parsed({}, {{"WAYLAND_DISPLAY", "wayland-0"}}).engine.headless);
  EXPECT_TRUE(Parsed({"--headless"}, {{"DISPLAY", ":0"}}).engine.headless);
}

// Every setting: the environment beats the default, the command line beats
// both, and `--flag value` means the same as `--flag=value`.
TEST(SettingsTest, CommandLineThenEnvironmentThenDefault) {
  // One setting per row. `read` turns the setting into text, so that numbers, switches,
  // enumeration members and plain strings fit the same table; the last three strings are what it
  // must give at each level of precedence.
  struct Row {
    std::string flag, envValue, cliValue;
    std::function<std::string(const Settings&)> read;
    std::string fromDefault, fromEnv, fromCli;
  };
  // Streams print six significant digits by default, so 1/60 reads "0.0166667" on both sides of
  // the comparison and rounding in the last bits does not matter.
  auto num = [](double d) {
    std::ostringstream ss;
    ss << d;
    return ss.str();
  };
  // Some values also test the accepted spellings: "1/20" is a fraction and gives 0.05, "1920X1080"
  // has a capital X, and switches take true, false, 1 and off. The default for headless is "on"
  // because the test environment names no display.
  const std::vector<Row> rows = {
      {"scene", "Env", "Cli", [](const Settings& s) { return s.scene; }, "", "Env", "Cli"},
      {"script", "e.scn", "c.scn", [](const Settings& s) { return s.script; }, "", "e.scn", "c.scn"},
      {"frames", "10", "20", [](const Settings& s) { return s.frames ? std::to_string(*s.frames) : "none"; },
       "none", "10", "20"},
      {"seconds", "1.5", "2.25", [&](const Settings& s) { return s.seconds ? num(*s.seconds) : "none"; }, "none",
       "1.5", "2.25"},
      {"frame-dt", "0.02", "1/20", [&](const Settings& s) { return num(s.frameDt); }, num(1.0 / 60), "0.02", "0.05"},
      {"data-dir", "/env/data", "/cli/data", [](const Settings& s) { return s.engine.dataDir; },
       "/home/rider/.local/share/hoofbeat", "/env/data", "/cli/data"},
      {"content", "/env/content", "/cli/content", [](const Settings& s) { return s.engine.contentDir; },
       "/opt/hoofbeat/content", "/env/content", "/cli/content"},
      {"platform", "IPhonePlayer", "WindowsPlayer", [](const Settings& s) { return s.engine.platform; }, "Android",
       "IPhonePlayer", "WindowsPlayer"},
      {"app-id", "env.id", "cli.id", [](const Settings& s) { return s.engine.appId; }, "com.hoofbeat.game", "env.id",
       "cli.id"},
      {"app-version", "1.2", "3.4", [](const Settings& s) { return s.engine.appVersion; }, HB_VERSION, "1.2", "3.4"},
      {"domain", "MERIX_DOT_COM", "NONE",
       [](const Settings& s) { return s.services.domain ? EnumName(*s.services.domain) : "unset"; }, "unset",
       "MERIX_DOT_COM", "NONE"},
      {"window", "800x600", "1920X1080",
       [](const Settings& s) { return std::to_string(s.window.width) + "x" + std::to_string(s.window.height); },
       "1280x720", "800x600", "1920x1080"},
      {"headless", "false", "true", [](const Settings& s) { return s.engine.headless ? "on" : "off"; }, "on", "off", "on"},
      {"fullscreen", "1", "off", [](const Settings& s) { return s.window.fullscreen ? "on" : "off"; }, "off", "on", "off"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE("--" + row.flag);
    std::string envName = "HOOFBEAT_";
    // The variable name follows from the flag: "frame-dt" becomes HOOFBEAT_FRAME_DT. The variable
    // differs from the command line value in each row, so the checks below can tell which source
    // won.
    for (char c : row.flag) envName += c == '-' ? '_' : static_cast<char>(std::toupper(c));
    const Env env{{"HOME", "/home/rider"}, {envName, row.envValue}};
    EXPECT_EQ(row.read(Parsed({})), row.fromDefault);
    EXPECT_EQ(row.read(Parsed({}, env)), row.fromEnv);
    EXPECT_EQ(row.read(Parsed({"--" + row.flag + "=" + row.cliValue}, env)), row.fromCli);
    EXPECT_EQ(row.read(Parsed({"--" + row.flag + "=" + row.cliValue})), row.fromCli);
    // The two switches take a value only after "=", so a separate word would not belong to them.
    if (row.flag != "headless" && row.flag != "fullscreen") {
      EXPECT_EQ(row.read(Parsed({"--" + row.flag, row.cliValue}, env)), row.fromCli);
    }
  }
}

// An empty HOOFBEAT_FRAMES is passed over without an error, whereas an empty `--frames=` on the
// command line is refused as a missing value.
TEST(SettingsTest, EmptyEnvironmentValueCountsAsUnset) {
  Settings s = Parsed({}, {{"HOME", "/home/rider"}, {"HOOFBEAT_PLATFORM", ""}, {"HOOFBEAT_FRAMES", ""}});
  EXPECT_EQ(s.engine.platform, "Android");
  EXPECT_FALSE(s.frames);
}

TEST(SettingsTest, SwitchesTakeNoSeparateValue) {
  // If a switch took the next word as its value, --headless would swallow --fullscreen, or
  // --fullscreen would swallow --scene.
  Settings s = Parsed({"--headless", "--fullscreen", "--scene", "MainMenu"});
  EXPECT_TRUE(s.engine.headless);
  EXPECT_TRUE(s.window.fullscreen);
  EXPECT_EQ(s.scene, "MainMenu");
  // No display is named here, so headless would be the default; the explicit "no" overrules that
  // as well.
  EXPECT_FALSE(Parsed({"--headless=no"}).engine.headless);
  EXPECT_TRUE(Parsed({"--has-window"}).hasWindowCheck);
  EXPECT_TRUE(Parsed({"--help"}).help);
  EXPECT_TRUE(Parsed({"-h"}).help);
}

// Help and the window check are requests for a single run, taken from the command line alone; a
// variable with a matching name has no effect.
TEST(SettingsTest, QueriesAreNotTakenFromTheEnvironment) {
  Settings s = Parsed({}, {{"HOOFBEAT_HELP", "1"}, {"HOOFBEAT_HAS_WINDOW", "1"}});
  EXPECT_FALSE(s.help);
  EXPECT_FALSE(s.hasWindowCheck);
}

TEST(SettingsTest, SceneDirectoriesRepeatAndTheCommandLineListWins) {
  using V = std::vector<std::string>;
  // Order and duplicates are kept: the second "a" is not dropped.
  EXPECT_EQ(Parsed({"--scenes", "a", "--scenes=b", "--scenes", "a"}).engine.sceneDirs, (V{"a", "b", "a"}));
  // The variable holds a list separated by colons, and the empty entry between the two colons is
  // left out.
  const Env env{{"HOOFBEAT_SCENES", "/e1::/e2"}};
  EXPECT_EQ(Parsed({}, env).engine.sceneDirs, (V{"/e1", "/e2"}));
  // The command line replaces the whole list from the variable instead of adding to it.
  EXPECT_EQ(Parsed({"--scenes", "c1", "--scenes", "c2"}, env).engine.sceneDirs, (V{"c1", "c2"}));
}

TEST(SettingsTest, DomainUrlsMergePerMemberAndEndInASlash) {
  // Entries are separated by spaces, and the double space makes no empty entry. The first URL
  // lacks its closing slash and gains one; the second has it and stays as it is.
  const Env env{{"HOOFBEAT_DOMAIN_URL", "TARVO_DOT_COM=https://env.example/cfg  SOLAN_DOT_COM=http://127.0.0.1:8080/"}};
  using D = DomainName;
  const std::map<D, std::string> fromEnv = Parsed({}, env).services.domainUrls;
  EXPECT_EQ(fromEnv, (std::map<D, std::string>{{D::TARVO_DOT_COM, "https://env.example/cfg/"},
                                                {D::SOLAN_DOT_COM, "http://127.0.0.1:8080/"}}));

  // Unlike the scene folders, these merge member by member: TARVO_DOT_COM is replaced by the
  // command line, MERIX_DOT_COM is added, and SOLAN_DOT_COM stays as the variable set it.
  Settings both = Parsed({"--domain-url", "TARVO_DOT_COM=http://127.0.0.1:9/", "--domain-url=MERIX_DOT_COM=https://m.example"},
                         env);
  EXPECT_EQ(both.services.domainUrls, (std::map<D, std::string>{{D::TARVO_DOT_COM, "http://127.0.0.1:9/"},
                                                                {D::MERIX_DOT_COM, "https://m.example/"},
                                                                {D::SOLAN_DOT_COM, "http://127.0.0.1:8080/"}}));
}

// The flags take exactly the enumeration's members: one added there is
// accepted here without another list to keep.
TEST(SettingsTest, DomainFlagsTakeEveryMemberOfTheEnumeration) {
  for (const auto& [name, value] : EnumMembers<DomainName>()) {
    const std::string member(name);
    SCOPED_TRACE(member);
    EXPECT_EQ(Parsed({"--domain", member}).services.domain, static_cast<DomainName>(value));
    Outcome url = ParseWith({"--domain-url", member + "=https://x.example/"});
    // NONE is a valid choice for --domain but cannot be given a URL.
    if (static_cast<DomainName>(value) == DomainName::NONE) {
      EXPECT_FALSE(url.settings);  // names no server
    } else {
      ASSERT_TRUE(url.settings) << url.error;
      EXPECT_EQ(url.settings->services.domainUrls.at(static_cast<DomainName>(value)), "https://x.example/");
    }
  }
}

// Compares whole messages, so a change of wording in the parser has to be made here too. Each
// message starts with the flag or the variable that held the bad value, or quotes the argument
// that was not understood.
TEST(SettingsTest, BadInputIsRefusedWithAClearMessage) {
  struct Row {
    std::vector<std::string> args;
    Env env;
    std::string error;
  };
  // Some rows mark fine borders. "-3" is taken as a value and refused for its sign, while
  // "--headless" after --scene counts as a missing value. "1/0" is refused as not greater than 0,
  // and "1/x" quotes only the part that is no number. In the last row the space splits the
  // variable, so "junk" is read as an entry of its own.
  const std::vector<Row> rows = {
      {{"--frames", "abc"}, {}, "--frames: expected a whole number, got 'abc'"},
      {{"--frames=12.5"}, {}, "--frames: expected a whole number, got '12.5'"},
      {{"--frames", "-3"}, {}, "--frames: must not be negative, got '-3'"},
      {{"--frames", "99999999999"}, {}, "--frames: number out of range, got '99999999999'"},
      {{"--frames"}, {}, "--frames: missing value"},
      {{"--frames="}, {}, "--frames: missing value"},
      {{"--scene", "--headless"}, {}, "--scene: missing value"},
      {{"--seconds", "1s"}, {}, "--seconds: expected a number, got '1s'"},
      {{"--seconds", "inf"}, {}, "--seconds: expected a number, got 'inf'"},
      {{"--frame-dt", "0"}, {}, "--frame-dt: must be greater than 0, got '0'"},
      {{"--frame-dt", "1/0"}, {}, "--frame-dt: must be greater than 0, got '1/0'"},
      {{"--frame-dt", "1/x"}, {}, "--frame-dt: expected a number, got 'x'"},
      {{"--window", "1280"}, {}, "--window: expected WIDTHxHEIGHT such as 1280x720, got '1280'"},
      {{"--window", "0x720"}, {}, "--window: expected WIDTHxHEIGHT such as 1280x720, got '0x720'"},
      {{"--headless=maybe"}, {}, "--headless: expected true or false, got 'maybe'"},
      {{"--domain", "EXAMPLE"},
       {},
       "--domain: unknown member 'EXAMPLE'; expected one of NONE, TARVO_DOT_COM, MERIX_DOT_COM, SOLAN_DOT_COM, "
       "BRUNE_DOT_COM"},
      {{"--domain-url", "TARVO_DOT_COM"}, {}, "--domain-url: expected MEMBER=URL, got 'TARVO_DOT_COM'"},
      {{"--domain-url", "NONE=https://x/"},
       {},
       "--domain-url: unknown member 'NONE'; expected one of TARVO_DOT_COM, MERIX_DOT_COM, SOLAN_DOT_COM, "
       "BRUNE_DOT_COM"},
      {{"--domain-url", "TARVO_DOT_COM=file:///etc/"}, {}, "--domain-url: expected an http or https URL, got 'file:///etc/'"},
      {{"--domain-url", "TARVO_DOT_COM=https://"}, {}, "--domain-url: expected an http or https URL, got 'https://'"},
      {{"--domain-url", "TARVO_DOT_COM=https://a b/"},
       {},
       "--domain-url: URL must not contain spaces or control characters, got 'https://a b/'"},
      {{"--fps", "60"}, {}, "unknown option '--fps' (see --help)"},
      {{"--=x"}, {}, "unknown option '--' (see --help)"},
      {{"--"}, {}, "unexpected argument '--'; options start with -- (see --help)"},
      {{"MainMenu"}, {}, "unexpected argument 'MainMenu'; options start with -- (see --help)"},
      {{}, {{"HOOFBEAT_FRAMES", "abc"}}, "HOOFBEAT_FRAMES: expected a whole number, got 'abc'"},
      {{}, {{"HOOFBEAT_FRAME_DT", "fast"}}, "HOOFBEAT_FRAME_DT: expected a number, got 'fast'"},
      {{}, {{"HOOFBEAT_DOMAIN_URL", "TARVO_DOT_COM=https://ok/ junk"}}, "HOOFBEAT_DOMAIN_URL: expected MEMBER=URL, got 'junk'"},
  };
  for (const Row& row : rows) {
    Outcome r = ParseWith(row.args, row.env);
    EXPECT_FALSE(r.settings) << row.error;
    EXPECT_EQ(r.error, row.error);
  }
  // A bad environment value does not matter once the command line sets it.
  EXPECT_EQ(ParseWith({"--frames", "5"}, {{"HOOFBEAT_FRAMES", "abc"}}).error,
            "HOOFBEAT_FRAMES: expected a whole number, got 'abc'");
}

// Each pair holds a flag as the help prints it, with its placeholder, and a piece of text its line
// must contain. An empty second part means that no default is asked for.
TEST(SettingsTest, HelpListsEveryFlagWithItsDefaultOnItsOwnLine) {
  const std::string help = Settings::HelpText("/opt/hoofbeat/content");
  const std::vector<std::pair<std::string, std::string>> flags = {
      {"--help", ""},
      {"--has-window", ""},
      {"--headless", "windowed when a display exists"},
      {"--scene NAME", "first of the build order"},
      {"--scenes DIR", "none"},
      {"--script FILE", "none"},
      {"--frames N", "run until quit"},
      {"--seconds S", "run until quit"},
      {"--frame-dt S", "1/60"},
      {"--data-dir DIR", "$XDG_DATA_HOME/hoofbeat"},
      {"--content DIR", "/opt/hoofbeat/content"},
      {"--platform NAME", "Android"},
      {"--app-id ID", "com.hoofbeat.game"},
      {"--app-version V", HB_VERSION},
      {"--domain MEMBER", "TARVO_DOT_COM"},
      {"--domain-url MEMBER=URL", ".invalid"},
      {"--window WxH", "1280x720"},
      {"--fullscreen", "off"},
  };
  size_t optionLines = 0;
  std::istringstream lines(help);
  // An option line is one that begins with two spaces and a dash; rfind with position 0 matches
  // only at the start of the line. The count makes a flag that is in the help but not in the table
  // fail the test.
  for (std::string line; std::getline(lines, line);) optionLines += line.rfind("  -", 0) == 0 ? 1 : 0;
  EXPECT_EQ(optionLines, flags.size());
  for (const auto& [flag, fallback] : flags) {
    // The added space ends the match after the whole flag text, so a longer placeholder does not
    // pass for this one.
    size_t at = help.find(flag + " ");
    ASSERT_NE(at, std::string::npos) << flag;
    // Cuts from the flag to the end of its line, so a default printed on a following line would
    // not count.
    std::string line = help.substr(at, help.find('\n', at) - at);
    // More than ten characters must follow the flag, which a bare flag with padding of a few
    // spaces does not reach.
    EXPECT_GT(line.size(), flag.size() + 10) << "no meaning given: " << line;
    if (!fallback.empty()) {
      EXPECT_NE(line.find("(default: "), std::string::npos) << line;
    }
    EXPECT_NE(line.find(fallback), std::string::npos) << line;
  }
}

TEST(SettingsTest, FromProcessReadsTheRealEnvironment) {
  ASSERT_EQ(setenv("HOOFBEAT_APP_ID", "com.from.environment", 1), 0);
  const char* argv[] = {"hoofbeat", "--platform", "IPhonePlayer"};
  std::string error;
  std::optional<Settings> s = Settings::FromProcess(3, argv, &error, "/c");
  // Unset before the first ASSERT, which leaves the test on failure and would otherwise let the
  // variable reach later tests in this process.
  unsetenv("HOOFBEAT_APP_ID");
  ASSERT_TRUE(s) << error;
  EXPECT_EQ(s->engine.appId, "com.from.environment");
  EXPECT_EQ(s->engine.platform, "IPhonePlayer");
  EXPECT_EQ(s->engine.contentDir, "/c");
}

}  // namespace
}  // namespace hb
