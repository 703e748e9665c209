#include "engine/core/FieldCodec.h"

#include "engine/core/Log.h"
#include "engine/core/TypeInfo.h"

namespace hb {

std::string DescribeJson(const Json& v) {
  switch (v.type()) {
    case Json::value_t::null: return "null";
    case Json::value_t::boolean: return "a boolean";
    case Json::value_t::string: return "a text";
    case Json::value_t::array: return "an array";
    case Json::value_t::object: return "an object";
    case Json::value_t::number_float: return "a number";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned: return "a whole number";
    default: return "an unknown value";
  }
}

std::string ObjectPath(const GameObject* go) {
  if (!go) return "";
  std::string path;
  for (const Transform* t = go->transform(); t; t = t->parent()) path = "/" + t->gameObject()->name() + path;
  return path;
}

std::string ComponentPath(const Component* c) {
  return c ? ObjectPath(c->gameObject()) + "#" + c->type().name : "";
}

void PersistentCall::Invoke() const {
  Component* c = target.get();
  if (c && method) method->call(c, arg);
}

bool JsonToMethodArg(const Json& v, MethodArg& out, LoadContext& ctx, std::string& err) {
  switch (v.type()) {
    case Json::value_t::null: out = std::monostate{}; return true;
    case Json::value_t::boolean: out = v.get<bool>(); return true;
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned: out = static_cast<int>(v.get<long long>()); return true;
    case Json::value_t::number_float: out = v.get<float>(); return true;
    case Json::value_t::string: {
      // "/A/B" arguments name objects only when the operation takes one; see PersistentCall.
      out = v.get<std::string>();
      return true;
    }
    default: err = "an argument is a boolean, number, text or object path, got " + DescribeJson(v); return false;
  }
}

// Convert an argument to the kind the operation takes.
static bool CoerceArg(const Json& v, MethodInfo::Arg kind, MethodArg& out, LoadContext& ctx, std::string& err,
                      PersistentCall* call) {
  using A = MethodInfo::Arg;
  switch (kind) {
    case A::kNone: out = std::monostate{}; return true;
    case A::kBool:
      if (!v.is_boolean()) return err = "argument: expected true or false", false;
      out = v.get<bool>();
      return true;
    case A::kInt: {
      int member = 0;
      if (v.is_string() && call->method->EnumValue(v.get<std::string>(), member)) return out = member, true;
      if (!v.is_number_integer()) return err = call->method->enumMembers ? "argument: expected a member name or a whole number" : "argument: expected a whole number", false;
      out = static_cast<int>(v.get<long long>());
      return true;
    }
    case A::kFloat:
      if (!v.is_number()) return err = "argument: expected a number", false;
      out = v.get<float>();
      return true;
    case A::kString:
      if (!v.is_string()) return err = "argument: expected a text", false;
      out = v.get<std::string>();
      return true;
    case A::kObject: {
      if (v.is_null()) return out = static_cast<GameObject*>(nullptr), true;
      if (!v.is_string()) return err = "argument: expected an object path", false;
      std::string path = v.get<std::string>();
      ctx.Defer([call, path, &ctx](std::string& e) {
        GameObject* go = ctx.FindObject(path);
        if (!go) return e = "dangling reference '" + path + "'", false;
        call->arg = go;
        return true;
      });
      return true;
    }
  }
  return true;
}

bool FieldCodec<PersistentCall>::Load(const Json& v, PersistentCall& out, LoadContext& ctx, std::string& err) {
  if (!v.is_object() || !v.contains("target") || !v["target"].is_string() || !v.contains("method") ||
      !v["method"].is_string()) {
    err = "a call is { \"target\": path, \"method\": name, \"arg\"?: value }";
    return false;
  }
  for (auto it = v.begin(); it != v.end(); ++it)
    if (it.key() != "target" && it.key() != "method" && it.key() != "arg") {
      err = "unknown key '" + it.key() + "' in a call";
      return false;
    }
  out.targetPath = v["target"].get<std::string>();
  out.methodName = v["method"].get<std::string>();
  Json arg = v.contains("arg") ? v["arg"] : Json();
  PersistentCall* slot = &out;
  ctx.Defer([slot, arg, &ctx](std::string& e) {
    const std::string& name = slot->methodName;
    Component* c = ctx.FindComponent(slot->targetPath, [&](Component* x) { return x->type().FindMethod(name) != nullptr; });
    if (!c) {
      bool objectThere = ctx.FindComponent(slot->targetPath, [](Component*) { return true; }) != nullptr ||
                         ctx.FindObject(slot->targetPath.substr(0, slot->targetPath.find('#')));
      e = objectThere ? "unknown operation '" + name + "' on '" + slot->targetPath + "'"
                      : "dangling reference '" + slot->targetPath + "'";
      return false;
    }
    slot->target = Ref<Component>(c);
    slot->method = c->type().FindMethod(name);
    if (slot->method->arg == MethodInfo::Arg::kNone && !arg.is_null()) {
      e = "operation '" + name + "' takes no argument";
      return false;
    }
    if (arg.is_null()) return true;
    std::string err2;
    bool ok = CoerceArg(arg, slot->method->arg, slot->arg, ctx, err2, slot);
    if (!ok) e = err2;
    return ok;
  });
  return true;
}

Json FieldCodec<PersistentCall>::Save(const PersistentCall& c) {
  return Json::object({{"target", c.targetPath}, {"method", c.methodName}});
}

}  // namespace hb
