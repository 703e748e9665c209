// A list of subscribers that can join and leave at any time, also while the
// notification is being fired (each firing works on a snapshot).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace hb {

template <class... Args>
class Notification {
 public:
  using Handler = std::function<void(Args...)>;
  using Id = uint64_t;

  Id Subscribe(Handler h) {
    Id id = ++nextId_;
    subs_.push_back({id, std::make_shared<Handler>(std::move(h))});
    return id;
  }
  void Unsubscribe(Id id) {
    std::erase_if(subs_, [id](const Sub& s) { return s.id == id; });
  }
  bool empty() const { return subs_.empty(); }
  size_t size() const { return subs_.size(); }

  void Fire(Args... args) const {
    std::vector<Sub> snapshot = subs_;
    for (const Sub& s : snapshot)
      if (IsSubscribed(s.id)) (*s.handler)(args...);
  }

 private:
  struct Sub {
    Id id;
    std::shared_ptr<Handler> handler;
  };
  bool IsSubscribed(Id id) const {
    for (const Sub& s : subs_)
      if (s.id == id) return true;
    return false;
  }
  std::vector<Sub> subs_;
  Id nextId_ = 0;
};

}  // namespace hb
