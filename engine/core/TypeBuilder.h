// Per-type registration: name, factory, designer fields and public
// operations. One registry serves scene files, Invoke, SendMessage, button
// wiring, animation events and scenario checks. Included by .cpp files only.
#pragma once

#include <functional>

#include "engine/core/FieldCodec.h"
#include "engine/core/Reflection.h"
#include "engine/core/TypeInfo.h"

namespace hb {

namespace detail {

// Calls fn with the argument converted to its parameter type. An argument of a kind that has no
// conversion still makes the call, with false, zero, an empty string or null. References and const
// are stripped first, so a const std::string& parameter is treated as a string.
template <class C, class A>
void CallWith(C* self, void (C::*fn)(A), const MethodArg& arg) {
  using P = std::remove_cvref_t<A>;
  // Tested before the integral branch, because bool is an integral type too. An int converts, a
  // float does not: 1.0f arrives as false.
  if constexpr (std::is_same_v<P, bool>) {
    if (auto* b = std::get_if<bool>(&arg)) return (self->*fn)(*b);
    if (auto* i = std::get_if<int>(&arg)) return (self->*fn)(*i != 0);
    return (self->*fn)(false);
  } else if constexpr (std::is_integral_v<P> || std::is_enum_v<P>) {
    if (auto* i = std::get_if<int>(&arg)) return (self->*fn)(static_cast<P>(*i));
    // Truncates toward zero: 2.9 arrives as 2 and -2.9 as -2.
    if (auto* f = std::get_if<float>(&arg)) return (self->*fn)(static_cast<P>(static_cast<int>(*f)));
    return (self->*fn)(P{});
  } else if constexpr (std::is_floating_point_v<P>) {
    if (auto* f = std::get_if<float>(&arg)) return (self->*fn)(static_cast<P>(*f));
    if (auto* i = std::get_if<int>(&arg)) return (self->*fn)(static_cast<P>(*i));
    return (self->*fn)(P{});
  } else if constexpr (std::is_same_v<P, std::string>) {
    if (auto* s = std::get_if<std::string>(&arg)) return (self->*fn)(*s);
    return (self->*fn)(std::string());
  } else {
    static_assert(std::is_same_v<P, GameObject*>, "operations take bool, int, float, string or GameObject*");
    if (auto* g = std::get_if<GameObject*>(&arg)) return (self->*fn)(*g);
    return (self->*fn)(nullptr);
  }
}

// Tests types in the same order as CallWith, so the kind reported matches the conversion made.
// Enums are reported as int. Unsupported types fall through to kObject here and are rejected by
// the static_assert in CallWith.
template <class A>
constexpr MethodInfo::Arg ArgKindOf() {
  using P = std::remove_cvref_t<A>;
  if constexpr (std::is_same_v<P, bool>) return MethodInfo::Arg::kBool;
  else if constexpr (std::is_integral_v<P> || std::is_enum_v<P>) return MethodInfo::Arg::kInt;
  else if constexpr (std::is_floating_point_v<P>) return MethodInfo::Arg::kFloat;
  else if constexpr (std::is_same_v<P, std::string>) return MethodInfo::Arg::kString;
  else return MethodInfo::Arg::kObject;
}

// Which per-frame callbacks T overrides; T befriends this through HB_COMPONENT.
template <class T>
struct CallbackMask {
  // A callback T merely inherits from Component has the type void (Component::*)(), while one
  // declared in T or in a class between them names that class instead, so comparing types finds
  // overrides at compile time. Overloading one of these names in T makes its address ambiguous and
  // stops the build.
  static constexpr uint32_t value =
      (std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()> ? 0u : kCbFixedUpdate) |
      (std::is_same_v<decltype(&T::Update), void (Component::*)()> ? 0u : kCbUpdate) |
      (std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()> ? 0u : kCbLateUpdate) |
      (std::is_same_v<decltype(&T::OnGUI), void (Component::*)()> ? 0u : kCbOnGUI);
};

}  // namespace detail

// Builds the field and operation lists of a component or record type.
template <class T>
class TypeBuilder {
 public:
  explicit TypeBuilder(TypeInfo& info) : info_(info) {}

  // The member may belong to a base of T. The accessors get the owner as a void pointer and cast
  // it straight to T, so callers must pass the address of a T.
  template <class F, class C>
  TypeBuilder& Field(std::string name, F C::*member) {
    static_assert(std::is_base_of_v<C, T>);
    info_.fields.push_back(FieldInfo{
        std::move(name),
        [member](void* owner, const Json& v, LoadContext& ctx, std::string& err) {
          return FieldCodec<F>::Load(v, static_cast<T*>(owner)->*member, ctx, err);
        },
        [member](const void* owner, Json& out) { FieldCodec<F>::Save(static_cast<const T*>(owner)->*member, out); }});
    return *this;
  }

  // A field with no member of its own behind it (a value the component works
  // out, or one that must be set through the component): read and written by
  // the two functions.
  TypeBuilder& Property(std::string name, std::function<bool(T&, const Json&, LoadContext&, std::string&)> load,
                        std::function<Json(const T&)> save) {
    // Both functions live as long as the type info, so whatever they capture must last that long
    // too.
    info_.fields.push_back(FieldInfo{
        std::move(name),
        [load = std::move(load)](void* owner, const Json& v, LoadContext& ctx, std::string& err) {
          return load(*static_cast<T*>(owner), v, ctx, err);
        },
        [save = std::move(save)](const void* owner, Json& out) { out = save(*static_cast<const T*>(owner)); }});
    return *this;
  }

  template <class C>
  TypeBuilder& Method(std::string name, void (C::*fn)()) {
    // Any argument passed to an operation without parameters is ignored. The cast to T is
    // unchecked: the component must really be a T.
    info_.methods.push_back(
        {std::move(name), MethodInfo::Arg::kNone, [fn](Component* c, const MethodArg&) { (static_cast<T*>(c)->*fn)(); }});
    return *this;
  }
  template <class C, class A>
  TypeBuilder& Method(std::string name, void (C::*fn)(A)) {
    info_.methods.push_back({std::move(name), detail::ArgKindOf<A>(), [fn](Component* c, const MethodArg& a) {
                               detail::CallWith<C, A>(static_cast<T*>(c), fn, a);
                             }});
    // The names let users of the registry show or check an enum argument that is otherwise
    // reported only as an int. Enums that do not satisfy NamedEnum leave this unset.
    if constexpr (NamedEnum<std::remove_cvref_t<A>>) info_.methods.back().enumMembers = &EnumMembers<std::remove_cvref_t<A>>();
    return *this;
  }

  // An overloaded operation: with an argument it runs `fn`, without one `none`.
  template <class C, class A>
  TypeBuilder& Method(std::string name, void (C::*none)(), void (C::*fn)(A)) {
    // Only an empty argument selects none. One of the wrong kind still runs fn, with the default
    // value CallWith supplies.
    info_.methods.push_back({std::move(name), detail::ArgKindOf<A>(), [none, fn](Component* c, const MethodArg& a) {
                               if (std::holds_alternative<std::monostate>(a)) (static_cast<T*>(c)->*none)();
                               else detail::CallWith<C, A>(static_cast<T*>(c), fn, a);
                             }});
    return *this;
  }

  TypeBuilder& ExecutionOrder(int order) {
    info_.executionOrder = order;
    return *this;
  }
  // Inherits the fields and operations of a registered base component.
  template <class B>
  TypeBuilder& Base() {
    // Asking for the base's type registers it if that has not happened yet, so the order in which
    // source files are initialised does not matter.
    const TypeInfo& b = B::StaticType();
    info_.base = &b;
    // Base entries go in front: a base with a and b and a type that already added c give a, b, c.
    // These are copies, so anything added to the base later is not seen here.
    info_.fields.insert(info_.fields.begin(), b.fields.begin(), b.fields.end());
    info_.methods.insert(info_.methods.begin(), b.methods.begin(), b.methods.end());
    // 0 counts as not set. A type that wants 0 under a base with another order must call
    // ExecutionOrder(0) after Base.
    if (info_.executionOrder == 0) info_.executionOrder = b.executionOrder;
    return *this;
  }

 private:
  TypeInfo& info_;
};

// The returned reference is kept by T::StaticType() and by the base pointers of derived types, so
// the registry's entries must stay at fixed addresses.
template <class T>
const TypeInfo& RegisterComponentType(std::string name, void (*reflect)(TypeBuilder<T>&)) {
  TypeInfo& info = TypeRegistry::Add(std::move(name));
  // An abstract type gets no factory, yet it can still serve as a Base for others.
  if constexpr (!std::is_abstract_v<T>) info.factory = [] { return std::unique_ptr<Component>(new T()); };
  info.callbacks = detail::CallbackMask<T>::value;
  TypeBuilder<T> b(info);
  reflect(b);
  return info;
}

}  // namespace hb

// In the component's .cpp: defines T::StaticType() (the type registers the
// first time it is asked for) and opens the body of its reflection function
// (`t` is the TypeBuilder). The module's registration names T, so that scenes
// find it by name before any code asks for it.
#define HB_REGISTER(T) HB_REGISTER_AS(T, #T)
#define HB_REGISTER_AS(T, NAME)                                                               \
  static void HbReflect_##T(::hb::TypeBuilder<T>& t);                                        \
  const ::hb::TypeInfo& T::StaticType() {                                                     \
    static const ::hb::TypeInfo& info = ::hb::RegisterComponentType<T>(NAME, &HbReflect_##T); \
    return info;                                                                              \
  }                                                                                           \
  static void HbReflect_##T([[maybe_unused]] ::hb::TypeBuilder<T>& t)

// For a type compiled into an executable itself (a test's or a benchmark's
// probe), which no module names: registered before main.
#define HB_REGISTER_EAGER(T)                                                                  \
  static void HbReflect_##T(::hb::TypeBuilder<T>& t);                                        \
  const ::hb::TypeInfo& T::StaticType() {                                                     \
    static const ::hb::TypeInfo& info = ::hb::RegisterComponentType<T>(#T, &HbReflect_##T);   \
    return info;                                                                              \
  }                                                                                           \
  [[maybe_unused]] static const ::hb::TypeInfo& hbRegistered_##T = T::StaticType();           \
  static void HbReflect_##T([[maybe_unused]] ::hb::TypeBuilder<T>& t)
