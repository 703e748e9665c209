/*
 * Pins down what a signal does when its subscribers change, above all while it is calling them.
 * Subscribers write to a vector or raise a counter; the tests fire, change the connections and
 * compare the record. The handles returned by Connect tie the two sides together, and either side
 * may be gone first.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Signal.h"

namespace hb {
namespace {

TEST(Signal, FiresInConnectionOrderAndAHandleDisconnectsOnlyItsOwn) {
  Signal<int> s;
  std::vector<std::string> heard;
  Connection a = s.Connect([&](int v) { heard.push_back("a" + std::to_string(v)); });
  Connection b = s.Connect([&](int v) { heard.push_back("b" + std::to_string(v)); });
  s.Fire(1);
  b.Disconnect();
  b.Disconnect();  // twice is harmless
  s.Fire(2);
  EXPECT_EQ(heard, (std::vector<std::string>{"a1", "b1", "a2"}));
  EXPECT_TRUE(a.connected());
  EXPECT_FALSE(b.connected());
  EXPECT_EQ(s.count(), 1u);
}

// The case the two older lists disagreed on.
TEST(Signal, ASubscriberRemovedWhileFiringIsNotCalledLaterInThatFiring) {
  Signal<> s;
  std::vector<std::string> heard;
  Connection second;
  s.Connect([&] {
    heard.push_back("first");
    second.Disconnect();
  });
  second = s.Connect([&] { heard.push_back("second"); });
  s.Fire();
  s.Fire();
  EXPECT_EQ(heard, (std::vector<std::string>{"first", "first"}));
}

TEST(Signal, SelfRemovalAndAdditionsDuringFiringTakeEffectFromTheNextFiring) {
  Signal<> s;
  std::vector<std::string> heard;
  Connection once;
  once = s.Connect([&] {
    heard.push_back("once");
    once.Disconnect();  // its own closure stays valid until it returns
    // Added while the signal is firing, so it waits for the next one; called at once, it would put
    // "late" into the first result.
    s.Connect([&] { heard.push_back("late"); });
  });
  s.Fire();
  EXPECT_EQ(heard, (std::vector<std::string>{"once"}));
  s.Fire();
  EXPECT_EQ(heard, (std::vector<std::string>{"once", "late"}));
  EXPECT_EQ(s.count(), 1u);
}

TEST(Signal, NestedFiringAndDisconnectAllDuringFiring) {
  Signal<int> s;
  std::vector<int> heard;
  s.Connect([&](int depth) {
    heard.push_back(depth);
    // Fires again before the second subscriber has had its turn for depth 0. That turn would add a
    // 10 at the end if it were still due.
    if (depth == 0) s.Fire(1);
  });
  s.Connect([&](int depth) {
    heard.push_back(10 + depth);
    if (depth == 1) s.DisconnectAll();
  });
  s.Fire(0);
  // Inner firing: 1, 11 (clears all); the outer one calls nobody after that.
  EXPECT_EQ(heard, (std::vector<int>{0, 1, 11}));
  EXPECT_TRUE(s.empty());
}

TEST(Signal, OutlivesNeitherWay) {
  Connection c;
  {
    ScopedConnection scoped;
    auto owner = std::make_unique<Signal<>>();
    int calls = 0;
    c = owner->Connect([&] { ++calls; });
    scoped = owner->Connect([&] { ++calls; });
    owner->Fire();
    EXPECT_EQ(calls, 2);
    {
      // Disconnected at the end of this block, so the next firing reaches two subscribers and not
      // three: calls goes from 2 to 4.
      ScopedConnection gone = owner->Connect([&] { ++calls; });
    }
    owner->Fire();
    EXPECT_EQ(calls, 4);
    // A subscriber may destroy the signal it is called by.
    owner->Connect([&] { owner.reset(); });
    owner->Connect([&] { ++calls; });
    // The two counting subscribers run first and take calls from 4 to 6. The third frees the
    // signal, and the one after it must not run, or calls would be 7.
    owner->Fire();
    EXPECT_EQ(owner, nullptr);
    EXPECT_EQ(calls, 6);
  }  // the scoped handle disconnects from a signal that is gone
  EXPECT_FALSE(c.connected());
  c.Disconnect();
}

TEST(Signal, ACopiedOwnerStartsWithoutSubscribers) {
  struct Owner {
    Signal<> changed;
  };
  Owner a;
  int calls = 0;
  a.changed.Connect([&] { ++calls; });
  // A subscriber copied along with the owner would hear both firings and leave calls at 2.
  Owner b = a;
  b.changed.Fire();
  a.changed.Fire();
  EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace hb
