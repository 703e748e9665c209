// The class-body half of component reflection. Headers need only this;
// registration (fields, operations, HB_REGISTER) lives in TypeBuilder.h and is
// included by the component's .cpp, so a component header stays cheap.
//
//   // Door.h
//   class Door : public Component {
//     HB_COMPONENT(Door)
//    public:
//     float angleOfOpen = 90;
//     void Open();
//   };
//   // Door.cpp
//   HB_REGISTER(Door) { t.Field("angleOfOpen", &Door::angleOfOpen).Method("Open", &Door::Open); }
#pragma once

#include "engine/core/Component.h"
#include "engine/core/ComponentPool.h"

namespace hb {
struct TypeInfo;
template <class T>
class TypeBuilder;
namespace detail {
template <class T>
struct CallbackMask;
}  // namespace detail
}  // namespace hb

// Inside the class body of every component.
#define HB_COMPONENT(T)                                                         \
 public:                                                                        \
  static const ::hb::TypeInfo& StaticType();                                    \
  const ::hb::TypeInfo& type() const override { return StaticType(); }          \
  friend struct ::hb::detail::CallbackMask<T>;                                  \
  static void* operator new(std::size_t n) { return ::hb::detail::PoolNew<T>(n); } \
  static void operator delete(void* p, std::size_t n) { ::hb::detail::PoolDelete<T>(p, n); } \
                                                                                \
 private:
