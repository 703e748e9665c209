// Callbacks that game code attaches at run time (not saved in scenes).
// Invoking walks a snapshot, so a listener may add or remove listeners.
#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace hb {

template <class... Args>
class Listeners {
 public:
  using Fn = std::function<void(Args...)>;

  // Returns an id for RemoveListener.
  int AddListener(Fn fn) {
    entries_.push_back({++lastId_, std::move(fn)});
    return lastId_;
  }
  void RemoveListener(int id) {
    std::erase_if(entries_, [id](const Entry& e) { return e.id == id; });
  }
  void RemoveAllListeners() { entries_.clear(); }
  size_t count() const { return entries_.size(); }

  void Invoke(Args... args) const {
    if (entries_.empty()) return;
    std::vector<Entry> snapshot = entries_;
    for (const Entry& e : snapshot)
      if (e.fn) e.fn(args...);
  }

 private:
  struct Entry {
    int id;
    Fn fn;
  };
  std::vector<Entry> entries_;
  int lastId_ = 0;
};

}  // namespace hb
