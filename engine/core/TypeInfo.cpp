/*
 * Looks up type, field and method descriptions by name and keeps the process-wide registry they
 * live in. TypeRegistry::Add hands back a reference with only the name set; Find and All then give
 * out pointers into the same storage, while static fields sit in a map of their own.
 */
#include "engine/core/TypeInfo.h"

#include <deque>
#include <map>

#include <nlohmann/json.hpp>

namespace hb {

Json FieldInfo::Value(const void* owner) const {
  Json out;
  save(owner, out);
  return out;
}

Json StaticFieldInfo::Value() const {
  Json out;
  save(out);
  return out;
}

const FieldInfo* TypeInfo::FindField(std::string_view n) const {
  for (const FieldInfo& f : fields)
    if (f.name == n) return &f;
  return nullptr;
}

const MethodInfo* TypeInfo::FindMethod(std::string_view n) const {
  for (const MethodInfo& m : methods)
    if (m.name == n) return &m;
  return nullptr;
}

bool TypeInfo::IsA(std::string_view typeName) const {
  for (const TypeInfo* t = this; t; t = t->base)
    if (t->name == typeName) return true;
  return false;
}

namespace {
// Written only while static initialisers register types; read-only afterwards.
struct Registry {
  std::deque<TypeInfo> types;  // stable addresses
  std::map<std::string, TypeInfo*, std::less<>> byName;
  std::map<std::string, StaticFieldInfo, std::less<>> statics;
};
// Built on first use, so the registering static initialisers may run in any order across source
// files.
Registry& Reg() {
  static Registry r;
  return r;
}
}  // namespace

const TypeInfo* TypeRegistry::Find(std::string_view name) {
  auto it = Reg().byName.find(name);
  return it == Reg().byName.end() ? nullptr : it->second;
}

std::vector<const TypeInfo*> TypeRegistry::All() {
  std::vector<const TypeInfo*> out;
  for (auto& t : Reg().types) out.push_back(&t);
  return out;
}

// A repeated name takes over the byName entry, yet the earlier TypeInfo stays in `types` and so in
// All().
TypeInfo& TypeRegistry::Add(std::string name) {
  TypeInfo& t = Reg().types.emplace_back();
  t.name = name;
  Reg().byName[std::move(name)] = &t;
  return t;
}

const StaticFieldInfo* StaticFields::Find(std::string_view name) {
  auto it = Reg().statics.find(name);
  return it == Reg().statics.end() ? nullptr : &it->second;
}

// Owner "Score" with name "best" gives the keys "Score.best" and "best"; a "best" added later
// under another owner replaces the bare entry alone.
void StaticFields::Add(StaticFieldInfo info, std::string_view owner) {
  if (!owner.empty()) Reg().statics[std::string(owner) + "." + info.name] = info;
  std::string key = info.name;
  Reg().statics[std::move(key)] = std::move(info);
}

}  // namespace hb
