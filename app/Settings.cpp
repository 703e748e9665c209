/*
 * Builds the settings of one run by writing three layers into the same value: built-in defaults,
 * then environment variables, then the command line, so a later layer overrides an earlier one.
 * One table of options drives all of it: the environment pass, the argument loop and the help text
 * walk the same rows, and each row carries the function that checks its text and stores it. The
 * first bad value ends the parse with a message that begins with the flag or variable it came
 * from, and the half-filled settings are dropped.
 */
#include "app/Settings.h"

#include <unistd.h>

#include <algorithm>
#include <span>
#include <cctype>
#include <charconv>
#include <cmath>
#include <system_error>

#include "engine/core/Enum.h"
#include "services/DomainName.h"

// POSIX's list of "NAME=value" strings, ended by a null pointer. POSIX leaves its declaration to
// the program.
extern char** environ;

namespace hb {

namespace {

std::string Quoted(std::string_view v) { return "'" + std::string(v) + "'"; }

// Returns false in every case, so a parser can report and leave with one `return Fail(...)`.
// `error` may be null when the caller doesn't want the text. With --frames -1 the message reads
// "--frames: must not be negative, got '-1'".
bool Fail(std::string* error, std::string_view source, const std::string& message) {
  if (error) *error = std::string(source) + ": " + message;
  return false;
}

std::string Lower(std::string_view v) {
  std::string out(v);
  // The cast to unsigned char is needed because std::tolower is undefined for negative values,
  // which bytes above 0x7F can be as plain char.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// Ignores case, so "ON" and "True" work. `*out` keeps its value when the word is not recognised.
bool ParseBool(std::string_view v, bool* out, std::string_view source, std::string* error) {
  std::string l = Lower(v);
  if (l == "1" || l == "true" || l == "yes" || l == "on") *out = true;
  else if (l == "0" || l == "false" || l == "no" || l == "off") *out = false;
  else return Fail(error, source, "expected true or false, got " + Quoted(v));
  return true;
}

// from_chars skips no blanks and takes no leading '+', so " 5" and "+5" fail, as does empty text.
// `*out` may already be written when this returns false ("12x" stores 12 first), so callers parse
// into a local.
bool ParseWhole(std::string_view v, int* out, std::string_view source, std::string* error) {
  auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), *out);
  if (ec == std::errc::result_out_of_range) return Fail(error, source, "number out of range, got " + Quoted(v));
  // A parse that stops early is an error too: for "12x" `end` points at the 'x', not past the
  // text.
  if (ec != std::errc() || end != v.data() + v.size())
    return Fail(error, source, "expected a whole number, got " + Quoted(v));
  return true;
}

bool ParseNumber(std::string_view v, double* out, std::string_view source, std::string* error) {
  auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), *out);
  // from_chars reads "inf" and "nan" as numbers; isfinite keeps them out, so the range checks of
  // the callers need not think of NaN.
  if (ec != std::errc() || end != v.data() + v.size() || !std::isfinite(*out))
    return Fail(error, source, "expected a number, got " + Quoted(v));
  return true;
}

// DomainName's members in value order, NONE (which names no server) only when asked for,
// joined with ", " and `last` before the final one.
std::string DomainMembers(bool withNone, std::string_view last = ", ") {
  std::vector<std::string_view> names;
  for (const auto& [name, value] : EnumMembers<DomainName>())
    if (withNone || value != static_cast<long long>(DomainName::NONE)) names.push_back(name);
  std::string out;
  // The first name gets no separator and the final one gets `last`: A, B, C with " or " becomes
  // "A, B or C".
  for (size_t i = 0; i < names.size(); ++i)
    out += std::string(i == 0 ? "" : i + 1 == names.size() ? last : ", ") + std::string(names[i]);
  return out;
}

using Apply = bool (*)(Settings&, std::string_view value, std::string_view source, std::string* error);

// One row per option. The name is also the source of the environment variable (see EnvName), so
// renaming a flag renames its variable.
struct Option {
  std::string_view name;      // without the leading "--"
  std::string_view argument;  // empty for a switch
  std::string_view meaning;
  std::string_view fallback;  // the default, as help shows it
  bool fromEnvironment;
  char envSeparator;          // repeatable options: how one variable lists several values
  void (*reset)(Settings&);   // list options: the command line's list replaces the environment's
  Apply apply;
};

// Replaces the old text, so the last source to set a field wins. Returns true for the sake of
// Apply's signature, since any text is accepted.
bool SetText(std::string& field, std::string_view v) {
  field = std::string(v);
  return true;
}

// The table is built on the first call and lives until exit, so the span and pointers to its rows
// stay valid. The functions in it capture nothing, which is what lets them convert to plain
// function pointers.
std::span<const Option> Options() {
  // Static because the "domain" row keeps only a view of this string, and placed before the table
  // that views it.
  static const std::string domainMeaning = "configuration server: " + DomainMembers(true, " or ");
  static const Option options[] = {
      {"help", "", "show this help and exit", "", false, 0, nullptr,
       [](Settings& s, std::string_view v, std::string_view src, std::string* e) {
         // A switch given without a value arrives here as "true", and --help=no is valid as well.
         // This row and the next are not read from the environment.
         return ParseBool(v, &s.help, src, e);
       }},
      {"has-window", "", "exit 0 when a window can be opened, 1 when not", "", false, 0, nullptr,
       [](Settings& s, std::string_view v, std::string_view src, std::string* e) {
         return ParseBool(v, &s.hasWindowCheck, src, e);
       }},
      {"headless", "", "run without window and audio device", "windowed when a display exists", true, 0, nullptr,
       [](Settings& s, std::string_view v, std::string_view src, std::string* e) {
         // Replaces the guess Parse made from the display variables, in both directions:
         // --headless=off asks for a window even when no display is set.
         return ParseBool(v, &s.engine.headless, src, e);
       }},
      {"scene", "NAME", "first scene", "first of the build order", true, 0, nullptr,
       [](Settings& s, std::string_view v, std::string_view, std::string*) { return SetText(s.scene, v); }},
      {"scenes", "DIR", "extra scene directory, searched first (repeatable; in the environment ':'-separated)",
       "none", true, ':', [](Settings& s) { s.engine.sceneDirs.clear(); },
       [](Settings& s, std::string_view v, std::string_view, std::string*) {
         // Appends, so the directories keep the order in which they were given.
         s.engine.sceneDirs.emplace_back(v);
         return true;
       }},
      {"script", "FILE", "run a scenario script and exit with its result", "none", true, 0, nullptr,
       [](Settings& s, std::string_view v, std::string_view, std::string*) { return SetText(s.script, v); }},
      {"frames", "N", "stop after N frames", "run until quit", true, 0, nullptr,
       [](Settings& s, std::string_view v, std::string_view src, std::string* e) {
         // Parsed into a local, so s.frames stays unset on failure. Zero passes the check below
         // and is not the same as unset.
         int n = 0;
         if (!ParseWhole(v, &n, src, e)) return false;
         if (n < 0) return Fail(e, src, "must not be negative, got " + Quoted(v));
         s.frames = n;
         return true;
       }},
      {"seconds", "S", "stop after S seconds (headless: of virtual time)", "run until quit", true, 0, nullptr,
       [](Settings& s, std::string_view v, std::string_view src, std::string* e) {
         double d = 0;
         if (!ParseNumber(v, &d, src, e)) return false;
         if (d < 0) return Fail(e, src, "must not be negative, got " + Quoted(v));
         s.seconds = d;
         return true;
       }},
      {"frame-dt", "S", "headless frame delta in seconds", "1/60", true, 0, nullptr,
       [](Settings& s, std::string_view v, std::string_view src, std::string* e) {
         // Seconds, or a fraction of them as the default is written: 1/60.
         double d = 0, per = 1;
         // "1/60" gives d = 1 and per = 60, thus 0.01667. A plain "0.02" leaves per at 1. Only the
         // first slash splits, so "1/2/3" fails on "2/3".
         size_t slash = v.find('/');
         if (slash == std::string_view::npos) {
           if (!ParseNumber(v, &d, src, e)) return false;
         } else if (!ParseNumber(v.substr(0, slash), &d, src, e) || !ParseNumber(v.substr(slash + 1), &per, src, e)) {
           return false;
         }
         // `per` is tested first, so nothing is divided by zero. "-1/-60" is refused although its
         // quotient is positive, and so is a quotient so small that it rounds to 0.
         if (!(per > 0) || !(d / per > 0)) return Fail(e, src, "must be greater than 0, got " + Quoted(v));
         d /= per;
         s.frameDt = d;
         return true;
       }},
      {"data-dir", "DIR", "preference store, logs, analytics output",
       "$XDG_DATA_HOME/hoofbeat, else ~/.local/share/hoofbeat", true, 0, nullptr,
       [](Settings& s, std::string_view v, std::string_view, std::string*) { return SetText(s.engine.dataDir, v); }},
      {"content", "DIR", "game content: scenes, prefabs, resources, audio, textures", "", true, 0, nullptr,
       [](Settings& s, std::string_view v, std::string_view, std::string*) { return SetText(s.engine.contentDir, v); }},
      {"platform", "NAME", "platform the game reports", kDefaultPlatform, true, 0, nullptr,
       [](Settings& s, std::string_view v, std::string_view, std::string*) { return SetText(s.engine.platform, v); }},
      {"app-id", "ID", "application identifier", kDefaultAppId, true, 0, nullptr,
       [](Settings& s, std::string_view v, std::string_view, std::string*) { return SetText(s.engine.appId, v); }},
      {"app-version", "V", "application version", HB_VERSION, true, 0, nullptr,
       [](Settings& s, std::string_view v, std::string_view, std::string*) { return SetText(s.engine.appVersion, v); }},
      {"domain", "MEMBER", domainMeaning, "the scene's choice, else TARVO_DOT_COM", true, 0, nullptr,
       [](Settings& s, std::string_view v, std::string_view src, std::string* e) {
         // NONE is a valid choice here, unlike in domain-url below, where a member needs a server
         // to give a URL to.
         std::optional<DomainName> d = EnumFromName<DomainName>(v);
         if (!d) return Fail(e, src, "unknown member " + Quoted(v) + "; expected one of " + DomainMembers(true));
         s.services.domain = d;
         return true;
       }},
      {"domain-url", "MEMBER=URL",
       "base URL of a configuration server (repeatable; in the environment space-separated)",
       "https addresses under .invalid", true, ' ', nullptr,
       [](Settings& s, std::string_view v, std::string_view src, std::string* e) {
         // Splits at the first '=', so the URL itself may contain more of them, for example in a
         // query.
         size_t eq = v.find('=');
         std::string_view member = v.substr(0, eq), url = eq == v.npos ? "" : v.substr(eq + 1);
         if (eq == v.npos || member.empty() || url.empty())
           return Fail(e, src, "expected MEMBER=URL, got " + Quoted(v));
         std::optional<DomainName> d = EnumFromName<DomainName>(member);
         if (!d || *d == DomainName::NONE)
           return Fail(e, src, "unknown member " + Quoted(member) + "; expected one of " + DomainMembers(false));
         std::string scheme = Lower(url.substr(0, url.find("://")));
         if ((scheme != "http" && scheme != "https") || url.size() <= scheme.size() + 3)
           return Fail(e, src, "expected an http or https URL, got " + Quoted(url));
         // Compared as unsigned, or the bytes of UTF-8 characters would be negative where char is
         // signed and be refused as control characters.
         for (char c : url)
           if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f)
             return Fail(e, src, "URL must not contain spaces or control characters, got " + Quoted(url));
         // Paths are appended to the base, so it always ends in '/'.
         std::string base(url);
         if (base.back() != '/') base += '/';
         // Overwrites only this member's entry. That is why the row needs no reset: a URL from the
         // command line replaces the environment's for the same member and leaves the others.
         s.services.domainUrls[*d] = base;
         return true;
       }},
      {"window", "WxH", "window size of the windowed host", "1280x720", true, 0, nullptr,
       [](Settings& s, std::string_view v, std::string_view src, std::string* e) {
         size_t x = v.find_first_of("xX");
         int w = 0, h = 0;
         // Takes ParseWhole's messages about one half, so that the user sees the single message
         // below, which quotes the whole value.
         std::string ignored;
         // The check for a missing 'x' must come first: npos + 1 wraps to 0, and the whole text
         // would be read as the height. Sides from 1 to 16384 are accepted, both ends included.
         if (x == v.npos || !ParseWhole(v.substr(0, x), &w, src, &ignored) ||
             !ParseWhole(v.substr(x + 1), &h, src, &ignored) || w < 1 || h < 1 || w > 16384 || h > 16384)
           return Fail(e, src, "expected WIDTHxHEIGHT such as 1280x720, got " + Quoted(v));
         s.window.width = w;
         s.window.height = h;
         return true;
       }},
      {"fullscreen", "", "windowed host: fill the screen", "off", true, 0, nullptr,
       [](Settings& s, std::string_view v, std::string_view src, std::string* e) {
         return ParseBool(v, &s.window.fullscreen, src, e);
       }},
  };
  return options;
}

// Exact, case-sensitive match; null for an unknown name. The same name gives the same pointer each
// time, which ApplyCommandLine uses to remember options.
const Option* Find(std::string_view name) {
  for (const Option& o : Options())
    if (o.name == name) return &o;
  return nullptr;
}

// "frame-dt" becomes HOOFBEAT_FRAME_DT.
std::string EnvName(std::string_view flag) {
  std::string out = "HOOFBEAT_";
  for (char c : flag) out += c == '-' ? '_' : static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

// Unset and set-but-empty both give an empty string, and the callers treat them alike.
std::string Lookup(const Settings::Environment& env, const std::string& name) {
  auto it = env.find(name);
  return it == env.end() ? std::string() : it->second;
}

// The last resort is a relative path, so without a usable XDG_DATA_HOME or HOME the data lands
// below the working directory.
std::string DefaultDataDir(const Settings::Environment& env) {
  std::string xdg = Lookup(env, "XDG_DATA_HOME");
  if (!xdg.empty() && xdg.front() == '/') return xdg + "/hoofbeat";  // relative values are ignored
  std::string home = Lookup(env, "HOME");
  if (!home.empty()) return home + "/.local/share/hoofbeat";
  return "hoofbeat-data";
}

// Works in table order and stops at the first bad variable, leaving `s` partly changed; Parse then
// discards it.
bool ApplyEnvironment(Settings& s, const Settings::Environment& env, std::string* error) {
  for (const Option& o : Options()) {
    if (!o.fromEnvironment) continue;
    const std::string name = EnvName(o.name);
    const std::string value = Lookup(env, name);
    if (value.empty()) continue;  // set but empty counts as unset
    if (!o.envSeparator) {
      if (!o.apply(s, value, name, error)) return false;
      continue;
    }
    // Splits a list such as "a:b" into one apply call per item. `rest` and `item` are views into
    // `value`, which outlives the loop. Empty items are skipped, so "a::b" and "a:" are fine.
    std::string_view rest = value;
    while (!rest.empty()) {
      // A space-separated list may also use tabs and line breaks.
      size_t cut = o.envSeparator == ' ' ? rest.find_first_of(" \t\n") : rest.find(o.envSeparator);
      std::string_view item = rest.substr(0, cut);
      rest = cut == rest.npos ? std::string_view() : rest.substr(cut + 1);
      if (!item.empty() && !o.apply(s, item, name, error)) return false;
    }
  }
  return true;
}

// Accepts both "--name value" and "--name=value". Options are applied from left to right, so for a
// single value the last mention wins.
bool ApplyCommandLine(Settings& s, int argc, const char* const* argv, std::string* error) {
  std::vector<const Option*> seen;
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i] ? argv[i] : "";
    if (arg == "-h") arg = "--help";
    if (arg.substr(0, 2) != "--" || arg.size() == 2) {
      if (error) *error = "unexpected argument " + Quoted(arg) + "; options start with -- (see --help)";
      return false;
    }
    std::string_view name = arg.substr(2);
    std::optional<std::string_view> value;
    if (size_t eq = name.find('='); eq != name.npos) {
      value = name.substr(eq + 1);
      name = name.substr(0, eq);
    }
    const Option* o = Find(name);
    const std::string source = "--" + std::string(name);
    if (!o) {
      if (error) *error = "unknown option " + Quoted(source) + " (see --help)";
      return false;
    }
    // A switch never takes the next argument. "--headless false" would turn it on and then stop at
    // the stray "false"; turning it off needs --headless=false.
    if (o->argument.empty()) {
      if (!o->apply(s, value.value_or("true"), source, error)) return false;
      continue;
    }
    // The next argument is the value unless it starts with "--". A single dash is let through, so
    // "-1" reaches the parser and gets its own message; a value that does start with "--" needs
    // the '=' form.
    if (!value && i + 1 < argc && argv[i + 1] && std::string_view(argv[i + 1]).substr(0, 2) != "--")
      value = argv[++i];
    if (!value || value->empty()) return Fail(error, source, "missing value");
    // Only the first mention clears the list. With a:b in the environment, --scenes c --scenes d
    // ends as c, d.
    if (o->reset && std::find(seen.begin(), seen.end(), o) == seen.end()) {
      o->reset(s);
      seen.push_back(o);
    }
    if (!o->apply(s, *value, source, error)) return false;
  }
  return true;
}

}  // namespace

// `error` is written only on failure. Defaults must be in place before the two passes, which
// overwrite them.
std::optional<Settings> Settings::Parse(int argc, const char* const* argv, const Environment& env,
                                        std::string* error, std::string_view defaultContentDir) {
  Settings s;
  s.engine.contentDir = std::string(defaultContentDir);
  s.engine.dataDir = DefaultDataDir(env);
  // Without an X11 or Wayland display no window is expected, so the run starts as headless unless
  // an option says otherwise.
  s.engine.headless = Lookup(env, "DISPLAY").empty() && Lookup(env, "WAYLAND_DISPLAY").empty();
  // The environment goes first so the command line can override it; a bad variable therefore fails
  // the parse before any argument is looked at.
  if (!ApplyEnvironment(s, env, error) || !ApplyCommandLine(s, argc, argv, error)) return std::nullopt;
  return s;
}

Settings::Environment Settings::ProcessEnvironment() {
  Environment env;
  for (char** e = environ; e && *e; ++e) {
    std::string_view entry = *e;
    size_t eq = entry.find('=');
    // Splits at the first '=', as values may hold more. Entries without one are skipped, and for a
    // repeated name emplace keeps the first.
    if (eq != entry.npos) env.emplace(entry.substr(0, eq), entry.substr(eq + 1));
  }
  return env;
}

std::optional<Settings> Settings::FromProcess(int argc, const char* const* argv, std::string* error,
                                              std::string_view defaultContentDir) {
  return Parse(argc, argv, ProcessEnvironment(), error, defaultContentDir);
}

// Pass the same content directory as to Parse, or the default printed here is not the one in use.
std::string Settings::HelpText(std::string_view defaultContentDir) {
  std::string out = "Usage: hoofbeat [options]\n";
  for (const Option& o : Options()) {
    std::string flag = o.name == "help" ? "-h, --help" : "--" + std::string(o.name);
    if (!o.argument.empty()) flag += " " + std::string(o.argument);
    // The content default is known only to the caller, so its row leaves it empty and it is filled
    // in here.
    std::string fallback(o.name == "content" ? defaultContentDir : o.fallback);
    if (o.name == "content" && fallback.empty()) fallback = "the build's content folder";
    std::string line = "  " + flag;
    // Meanings start at column 28: "  --frames N" is 12 characters and gets 16 blanks. A flag too
    // long for that still gets two.
    line.resize(std::max<size_t>(line.size() + 2, 28), ' ');
    line += o.meaning;
    if (!fallback.empty()) line += " (default: " + fallback + ")";
    out += line + "\n";
  }
  out += "Options can also be set in the environment as HOOFBEAT_ + the name in capitals with '-' as '_'\n";
  out += "(e.g. HOOFBEAT_DATA_DIR, HOOFBEAT_FRAME_DT); the command line wins.\n";
  return out;
}

}  // namespace hb
