// Counts every heap allocation of the benchmark binary that includes it, so a
// benchmark can show that a hot path allocates nothing. Include in exactly
// one file of a binary: it replaces the global operator new and delete.
#pragma once

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>

#include "Budget.h"

namespace hb::bench {
inline std::atomic<long long> gAllocations{0};

// Heap allocations of `runs` calls of `call`, after `warmup` calls not counted.
template <class F>
long long CountAllocations(int warmup, int runs, F&& call) {
  for (int i = 0; i < warmup; ++i) call();
  const long long before = gAllocations.load();
  for (int i = 0; i < runs; ++i) call();
  return gAllocations.load() - before;
}

// Prints the budget line of a path that must not allocate. `worked` says the
// path did its work, without which a count of 0 means nothing; `whyNot` says
// what went missing.
inline bool ReportNoAllocations(const char* what, const char* per, long long allocations, int runs, bool worked,
                                const char* whyNot) {
  const bool ok = allocations == 0 && worked;
  std::printf("budget %-48s %12.3f /%-5s limit %12d /%-5s %s%s%s%s\n", what, static_cast<double>(allocations) / runs,
              per, 0, per, ok ? "ok" : "OVER", worked ? "" : " (", worked ? "" : whyNot, worked ? "" : ")");
  return ok;
}

// main() of a benchmark whose allocation budgets run before its timed ones.
inline int RunWithAllocationBudgets(int argc, char** argv, bool (*allocationBudgets)()) {
  RegisterLinkedModules();
  const bool allocationsOk = allocationBudgets();
  const int rc = RunWithBudgets(argc, argv);
  return allocationsOk ? rc : 1;
}
}  // namespace hb::bench

void* operator new(std::size_t n) {
  hb::bench::gAllocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return operator new(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
  hb::bench::gAllocations.fetch_add(1, std::memory_order_relaxed);
  return std::malloc(n ? n : 1);
}
void* operator new[](std::size_t n, const std::nothrow_t& t) noexcept { return operator new(n, t); }
void* operator new(std::size_t n, std::align_val_t a) {
  hb::bench::gAllocations.fetch_add(1, std::memory_order_relaxed);
  std::size_t align = static_cast<std::size_t>(a);
  if (void* p = std::aligned_alloc(align, (n + align - 1) / align * align)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t n, std::align_val_t a) { return operator new(n, a); }
// Every form ends in free(); GCC cannot see that each pointer came from the malloc above.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
#pragma GCC diagnostic pop
