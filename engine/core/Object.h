// Base of everything a scene holds. Each object owns a token that outlives it,
// so weak references (Ref<T>) can tell when it has been destroyed.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

namespace hb {

class Object;

// Asks the cache for the first `lines` cache lines at `p`: for loops over
// long lists of objects, a few steps ahead.
inline void Prefetch(const void* p, int lines) {
  const char* c = static_cast<const char*>(p);
  for (int i = 0; i < lines; ++i) __builtin_prefetch(c + 64 * i);
}

// Visits items[0..n) in order. A long list outgrows the caches, so it asks
// for the first `lines` lines of the item 8 places ahead, and lets `near`
// ask for what the item 4 places ahead points to, before they are reached.
template <class T, class Near, class Visit>
void VisitAhead(T* const* items, std::size_t n, int lines, Near&& near, Visit&& visit) {
  constexpr std::size_t kFar = 8, kNear = 4;
  for (std::size_t i = 0; i < n; ++i) {
    if (i + kFar < n) Prefetch(items[i + kFar], lines);
    if (i + kNear < n) near(items[i + kNear]);
    visit(items[i]);
  }
}

struct LiveToken {
  Object* ptr = nullptr;
};

class Object {
 public:
  Object() : token_(std::make_shared<LiveToken>(LiveToken{this})) {}
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object() { token_->ptr = nullptr; }

  const std::shared_ptr<LiveToken>& token() const { return token_; }

 private:
  std::shared_ptr<LiveToken> token_;
};

// A weak handle: reads as empty once its object is destroyed. It keeps the
// pointer beside the token, so reading the token and then the object are two
// independent loads that a crowd's loop can overlap, not a chain.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* p) : ptr_(p), token_(p ? static_cast<const Object*>(p)->token() : nullptr) {}
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) : Ref(other.get()) {}

  T* get() const { return token_ && token_->ptr ? ptr_ : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool IsLive() const { return get() != nullptr; }
  void reset() {
    ptr_ = nullptr;
    token_.reset();
  }

  friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
  friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

 private:
  T* ptr_ = nullptr;
  std::shared_ptr<LiveToken> token_;
};

}  // namespace hb
