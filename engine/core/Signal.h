// Callbacks that code attaches at run time (never saved in scenes).
//
// While a signal fires, a subscriber may connect or disconnect anyone:
// a subscriber disconnected during the firing is not called after that,
// even later in the same firing; one connected during the firing is first
// called by the next one. Firing allocates nothing; the signal may be
// destroyed by one of its own subscribers.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace hb {

namespace detail {
struct SignalSlotBase {
  bool live = true;
};
}  // namespace detail

// Handle of one subscription. Copies name the same subscription; it outlives
// the signal safely (disconnecting then does nothing).
class Connection {
 public:
  Connection() = default;
  explicit Connection(std::weak_ptr<detail::SignalSlotBase> slot) : slot_(std::move(slot)) {}
  void Disconnect() {
    if (auto s = slot_.lock()) s->live = false;
    slot_.reset();
  }
  bool connected() const {
    auto s = slot_.lock();
    return s && s->live;
  }

 private:
  std::weak_ptr<detail::SignalSlotBase> slot_;
};

// A connection that disconnects when it goes away (a member of the subscriber).
class ScopedConnection {
 public:
  ScopedConnection() = default;
  ScopedConnection(Connection c) : c_(std::move(c)) {}  // NOLINT: made from Connect's result
  ScopedConnection(ScopedConnection&& o) noexcept : c_(std::exchange(o.c_, Connection())) {}
  ScopedConnection& operator=(ScopedConnection&& o) noexcept {
    if (this != &o) {
      c_.Disconnect();
      c_ = std::exchange(o.c_, Connection());
    }
    return *this;
  }
  ScopedConnection(const ScopedConnection&) = delete;
  ScopedConnection& operator=(const ScopedConnection&) = delete;
  ~ScopedConnection() { c_.Disconnect(); }
  void Disconnect() { c_.Disconnect(); }
  bool connected() const { return c_.connected(); }

 private:
  Connection c_;
};

template <class... Args>
class Signal {
 public:
  using Fn = std::function<void(Args...)>;

  Signal() = default;
  // Subscribers belong to one signal: a copied owner starts with none.
  Signal(const Signal&) : Signal() {}
  Signal& operator=(const Signal&) { return *this; }
  Signal(Signal&&) = delete;
  Signal& operator=(Signal&&) = delete;
  ~Signal() {
    for (auto& s : state_->slots) s->live = false;
  }

  Connection Connect(Fn fn) {
    State& st = *state_;
    if (st.firing == 0) Prune(st);
    auto slot = std::make_shared<Slot>();
    slot->fn = std::move(fn);
    st.slots.push_back(slot);
    return Connection(slot);
  }
  void DisconnectAll() {
    for (auto& s : state_->slots) s->live = false;
    if (state_->firing == 0) state_->slots.clear();
  }
  size_t count() const {
    size_t n = 0;
    for (const auto& s : state_->slots) n += s->live ? 1 : 0;
    return n;
  }
  bool empty() const { return count() == 0; }

  void Fire(Args... args) const {
    // Held so that a subscriber destroying the signal ends the firing cleanly.
    std::shared_ptr<State> keep = state_;
    State& st = *keep;
    const size_t n = st.slots.size();
    ++st.firing;
    for (size_t i = 0; i < n; ++i) {
      Slot* s = st.slots[i].get();
      if (s->live && s->fn) s->fn(args...);
    }
    if (--st.firing == 0) Prune(st);
  }

 private:
  struct Slot : detail::SignalSlotBase {
    Fn fn;
  };
  struct State {
    std::vector<std::shared_ptr<Slot>> slots;
    int firing = 0;
  };
  static void Prune(State& st) {
    std::erase_if(st.slots, [](const std::shared_ptr<Slot>& s) { return !s->live; });
  }
  std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace hb
