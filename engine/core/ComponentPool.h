// Storage for the components of one type. A frame walks the update lists
// type by type in scene order, so keeping each type's instances side by side
// (and each on its own cache line) lets a large crowd stream through the
// caches instead of chasing objects scattered over the heap.
#pragma once

#include <cstddef>
#include <new>

namespace hb::detail {

class ComponentPool {
 public:
  explicit ComponentPool(std::size_t size);
  ComponentPool(const ComponentPool&) = delete;
  ComponentPool& operator=(const ComponentPool&) = delete;

  void* Allocate();
  void Free(void* p);
  std::size_t size() const { return size_; }

 private:
  struct Impl;
  Impl* impl_;
  std::size_t size_;
};

// One pool per type, never torn down: components may outlive static
// destruction order (an engine held by a static), and the memory goes back
// to the system with the process.
template <class T>
ComponentPool& PoolOf() {
  static ComponentPool* pool = new ComponentPool(sizeof(T));
  return *pool;
}

// A class that derives from a component without declaring its own type
// gets the general heap: its size is not the pool's.
template <class T>
void* PoolNew(std::size_t n) {
  if (n != sizeof(T)) return ::operator new(n);
  return PoolOf<T>().Allocate();
}
template <class T>
void PoolDelete(void* p, std::size_t n) {
  if (n != sizeof(T)) return ::operator delete(p);
  PoolOf<T>().Free(p);
}

}  // namespace hb::detail
