/*
 * Hands out equal blocks for one type, reusing the last freed block first and otherwise taking the
 * next one of the newest slab, all under one mutex.
 */
#include "engine/core/ComponentPool.h"

#include <memory>
#include <mutex>
#include <vector>

namespace hb::detail {

namespace {
constexpr std::size_t kLine = 64;
constexpr std::size_t kPerSlab = 64;
}  // namespace

struct ComponentPool::Impl {
  std::mutex mutex;
  std::size_t stride = 0;
  std::vector<void*> free;  // most recently freed last
  struct AlignedFree {
    void operator()(char* p) const { ::operator delete[](p, std::align_val_t{kLine}); }
  };
  std::vector<std::unique_ptr<char[], AlignedFree>> slabs;
  // Starts at the full mark so that the first Allocate creates a slab.
  std::size_t used = kPerSlab;  // of the newest slab
};

ComponentPool::ComponentPool(std::size_t size) : impl_(new Impl), size_(size) {
  // Rounds up to whole cache lines: 65 bytes give a stride of 128.
  impl_->stride = (size + kLine - 1) / kLine * kLine;
}

void* ComponentPool::Allocate() {
  std::lock_guard<std::mutex> lock(impl_->mutex);
  if (!impl_->free.empty()) {
    void* p = impl_->free.back();
    impl_->free.pop_back();
    return p;
  }
  if (impl_->used == kPerSlab) {
    char* slab = new (std::align_val_t{kLine}) char[impl_->stride * kPerSlab];
    impl_->slabs.emplace_back(slab);
    // Makes room for every block that exists, so returning one in Free needs no allocation.
    impl_->free.reserve(impl_->slabs.size() * kPerSlab);
    impl_->used = 0;
  }
  return impl_->slabs.back().get() + impl_->stride * impl_->used++;
}

void ComponentPool::Free(void* p) {
  std::lock_guard<std::mutex> lock(impl_->mutex);
  impl_->free.push_back(p);
}

}  // namespace hb::detail
