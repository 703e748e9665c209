// Type descriptions shared by reflection and field conversion.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Json.h"
#include "engine/core/MethodArg.h"

namespace hb {

class LoadContext;

struct FieldInfo {
  std::string name;
  // Reads a scene value into the field of `owner`; false with `error` set on a content error.
  std::function<bool(void* owner, const Json& value, LoadContext& ctx, std::string& error)> load;
  // Writes the field's current value as a scene value into `out`.
  std::function<void(const void* owner, Json& out)> save;

  // The field's current value as a scene value (scenario checks, cloning).
  Json Value(const void* owner) const;
};

struct MethodInfo {
  enum class Arg : uint8_t { kNone, kBool, kInt, kFloat, kString, kObject };
  std::string name;
  Arg arg = Arg::kNone;
  std::function<void(Component*, const MethodArg&)> call;
  // For an enum argument: its member names, so callers may pass a name.
  const std::vector<std::pair<std::string_view, long long>>* enumMembers = nullptr;

  // An int argument given as a member name; false when it names none.
  bool EnumValue(std::string_view memberName, int& out) const {
    if (!enumMembers) return false;
    for (const auto& [n, v] : *enumMembers)
      if (n == memberName) return out = static_cast<int>(v), true;
    return false;
  }
};

enum CallbackBits : uint32_t {
  kCbFixedUpdate = 1u << 0,
  kCbUpdate = 1u << 1,
  kCbLateUpdate = 1u << 2,
  kCbOnGUI = 1u << 3,
};

struct TypeInfo {
  std::string name;
  std::function<std::unique_ptr<Component>()> factory;  // empty for records
  std::vector<FieldInfo> fields;
  std::vector<MethodInfo> methods;
  const TypeInfo* base = nullptr;
  int executionOrder = 0;
  uint32_t callbacks = 0;

  const FieldInfo* FindField(std::string_view n) const;
  const MethodInfo* FindMethod(std::string_view n) const;
  bool IsA(std::string_view typeName) const;
};

class TypeRegistry {
 public:
  static const TypeInfo* Find(std::string_view name);
  static std::vector<const TypeInfo*> All();
  static TypeInfo& Add(std::string name);
};

// Static fields that scenarios may read and write by name (session state).
struct StaticFieldInfo {
  std::string name;
  std::function<bool(const Json& value, std::string& error)> load;
  std::function<void(Json& out)> save;

  Json Value() const;
};
class StaticFields {
 public:
  static const StaticFieldInfo* Find(std::string_view name);
  // Known by its name and, given an owner, also as "Owner.name".
  static void Add(StaticFieldInfo info, std::string_view owner = {});
};

}  // namespace hb
