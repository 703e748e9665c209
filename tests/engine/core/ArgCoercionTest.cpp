#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/anim/Animation.h"
#include "engine/core/ArgCoercion.h"
#include "engine/core/PersistentCall.h"
#include "engine/core/TypeBuilder.h"
#include "engine/host/HeadlessHost.h"
#include "engine/host/ScenarioRunner.h"
#include "support/TestEngine.h"

namespace hb {

// The values are not the positions, so a name looked up by position is found out: Trot must give
// 3, not 1.
enum class Gait { Walk = 1, Trot = 3 };
HB_ENUM_NAMES(Gait, Walk, Trot)

// One operation of every argument kind, and a wired call to one of them.
class ArgProbe : public Component {
  HB_COMPONENT(ArgProbe)
 public:
  PersistentCall wired;
  // Tells a call that was refused from one made with false, which flag alone can't show.
  int flagCalls = 0;
  bool flag = false;
  void Flag(bool b) { flag = b, ++flagCalls; }
  void Count(int) {}
  void Pace(Gait) {}
  void Speed(float) {}
  void Name(std::string) {}
  void Target(GameObject*) {}
  void Ping() {}
};
HB_REGISTER_EAGER(ArgProbe) {
  t.Field("wired", &ArgProbe::wired);
  t.Method("Flag", &ArgProbe::Flag).Method("Count", &ArgProbe::Count).Method("Pace", &ArgProbe::Pace);
  t.Method("Speed", &ArgProbe::Speed).Method("Name", &ArgProbe::Name).Method("Target", &ArgProbe::Target);
  t.Method("Ping", &ArgProbe::Ping);
}

namespace {

// A row states one of two outcomes: with error null the value must be accepted and equal want,
// otherwise it must be refused with exactly that text.
struct Case {
  const char* method;
  const char* value;  // as a document value
  MethodArg want;     // when accepted
  const char* error;  // when refused
};

TEST(ArgCoercion, EachKindAcceptsItsValuesAndNamesWhatItTakesOtherwise) {
  // A number with a point is whole when nothing follows it, so 2.0 passes for an int and 2.5 does
  // not; 3000000000 is whole but above the int limit of 2147483647. A member name arrives as its
  // number, and an object stays a path in text form. Null passes even for Ping, which refuses any
  // real value.
  const Case cases[] = {
      {"Flag", "true", true, nullptr},
      {"Flag", "false", false, nullptr},
      {"Flag", "1", true, nullptr},
      {"Flag", "0", false, nullptr},
      {"Flag", "1.0", true, nullptr},
      {"Flag", "2", {}, "operation 'Flag' takes true or false, got 2"},
      {"Flag", "\"yes\"", {}, "operation 'Flag' takes true or false, got \"yes\""},
      {"Count", "3", 3, nullptr},
      {"Count", "-4", -4, nullptr},
      {"Count", "2.0", 2, nullptr},
      {"Count", "2.5", {}, "operation 'Count' takes a whole number, got 2.5"},
      {"Count", "3000000000", {}, "operation 'Count' takes a whole number, got 3000000000"},
      {"Count", "\"Trot\"", {}, "operation 'Count' takes a whole number, got \"Trot\""},
      {"Count", "true", {}, "operation 'Count' takes a whole number, got true"},
      {"Pace", "\"Trot\"", 3, nullptr},
      {"Pace", "1", 1, nullptr},
      {"Pace", "\"Gallop\"", {}, "operation 'Pace' takes a whole number or a member name, got \"Gallop\""},
      {"Speed", "2", 2.0f, nullptr},
      {"Speed", "0.5", 0.5f, nullptr},
      {"Speed", "\"fast\"", {}, "operation 'Speed' takes a number, got \"fast\""},
      {"Name", "\"two words\"", std::string("two words"), nullptr},
      {"Name", "5", {}, "operation 'Name' takes a text, got 5"},
      {"Target", "\"/A/B\"", std::string("/A/B"), nullptr},
      {"Target", "3", {}, "operation 'Target' takes an object path, got 3"},
      {"Ping", "1", {}, "operation 'Ping' takes no argument, got 1"},
      // No value: every kind gets its default.
      {"Flag", "null", std::monostate{}, nullptr},
      {"Target", "null", std::monostate{}, nullptr},
      {"Ping", "null", std::monostate{}, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.method) + " " + c.value);
    const MethodInfo* m = ArgProbe::StaticType().FindMethod(c.method);
    ASSERT_NE(m, nullptr);
    // No row expects 42, so a success that leaves the output untouched still fails.
    MethodArg out = 42;  // replaced on success
    std::string err;
    bool ok = CoerceArg(Json::parse(c.value), *m, out, err);
    if (c.error) {
      EXPECT_FALSE(ok);
      EXPECT_EQ(err, c.error);
    } else {
      ASSERT_TRUE(ok) << err;
      // Compares the type held as well as the value: 2 for Speed has to arrive as the float 2.0f,
      // not as the int 2.
      EXPECT_EQ(out, c.want);
    }
  }
}

// Scene wiring, a scenario call and an animation event read `1` and `2` for a
// bool operation the same way.
TEST(ArgCoercion, SceneWiringScenarioCallsAndAnimationEventsAgree) {
  // Pastes the argument as raw JSON into both the wired call and the animation event.
  auto scene = [](const char* arg) {
    return std::string(R"({"objects": [{"name": "P", "components": [
      {"type": "ArgProbe", "fields": {"wired": {"target": "/P#ArgProbe", "method": "Flag", "arg": )") +
           arg + R"(}}},
      {"type": "Animation", "fields": {"clips": [{"name": "Blink", "length": 1,
        "events": [{"time": 0, "method": "Flag", "arg": )" +
           arg + R"(}]}]}}]}]})";
  };
  {
    test::TestEngine t;
    std::string err;
    ASSERT_TRUE(t.Load(scene("1"), &err)) << err;
    auto* probe = t.Get<ArgProbe>("/P");
    probe->wired.Invoke();
    EXPECT_TRUE(probe->flag);

    // Cleared before each route, so that each has to set it by itself.
    probe->flag = false;
    t.Find("/P")->GetComponent<Animation>()->Play("Blink");
    // The event sits at time 0 and is due in the first frame after Play().
    t.Frame();
    EXPECT_TRUE(probe->flag);

    probe->flag = false;
    HeadlessHost host(t.engine());
    ScenarioRunner runner(t.engine(), host);
    int code = runner.RunText("call /P#ArgProbe Flag 1\n");
    EXPECT_EQ(code, 0) << runner.verdict();
    EXPECT_TRUE(probe->flag);
  }
  {
    test::TestEngine t;
    std::string err;
    // The event holds the same 2, but as the next block shows, that alone doesn't stop a load; the
    // refusal comes from the wired call.
    EXPECT_FALSE(t.Load(scene("2"), &err));
    EXPECT_NE(err.find("operation 'Flag' takes true or false, got 2"), std::string::npos) << err;
  }
  {
    test::TestEngine t;
    std::string err;
    // The same bad event without the wired call, so that the scene loads and the event gets its
    // turn.
    ASSERT_TRUE(t.Load(R"({"objects": [{"name": "P", "components": [{"type": "ArgProbe"},
      {"type": "Animation", "fields": {"clips": [{"name": "Blink", "length": 1,
        "events": [{"time": 0, "method": "Flag", "arg": 2}]}]}}]}]})",
                       &err))
        << err;
    auto* probe = t.Get<ArgProbe>("/P");
    t.Find("/P")->GetComponent<Animation>()->Play("Blink");
    t.Frame();
    EXPECT_EQ(probe->flagCalls, 0);  // refused, not called with a guess

    HeadlessHost host(t.engine());
    ScenarioRunner runner(t.engine(), host);
    int code = runner.RunText("call /P#ArgProbe Flag 2\n");
    EXPECT_NE(code, 0);
    EXPECT_NE(runner.verdict().find("operation 'Flag' takes true or false, got 2"), std::string::npos)
        << runner.verdict();
    // Still zero after both routes: neither ran the operation with 2 taken as true.
    EXPECT_EQ(probe->flagCalls, 0);
  }
}

}  // namespace
}  // namespace hb
