#include "engine/core/FieldCodec.h"

#include "engine/core/ArgCoercion.h"
#include "engine/core/GameObject.h"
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

bool ResolveRef(LoadContext& ctx, const std::string& path, Ref<GameObject>& out) {
  GameObject* go = path.find('#') == std::string::npos ? ctx.FindObject(path) : nullptr;
  if (go) out = Ref<GameObject>(go);
  return go != nullptr;
}

bool ResolveRef(LoadContext& ctx, const std::string& path, Ref<Transform>& out) {
  GameObject* go = path.find('#') == std::string::npos ? ctx.FindObject(path) : nullptr;
  if (go) out = Ref<Transform>(go->transform());
  return go != nullptr;
}

Json SaveRef(const Ref<GameObject>& r) {
  GameObject* go = r.get();
  return go ? Json(ObjectPath(go)) : Json(nullptr);
}

Json SaveRef(const Ref<Transform>& r) {
  Transform* t = r.get();
  return t ? Json(ObjectPath(t->gameObject())) : Json(nullptr);
}

std::string ComponentPath(const Component* c) {
  return c ? ObjectPath(c->gameObject()) + "#" + c->type().name : "";
}

void PersistentCall::Invoke() const {
  Component* c = target.get();
  if (c && method) method->call(c, arg);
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
    if (!CoerceArg(arg, *slot->method, slot->arg, e)) return false;
    // An object is named by path and found once the whole scene exists.
    if (auto* path = std::get_if<std::string>(&slot->arg); path && slot->method->arg == MethodInfo::Arg::kObject) {
      std::string p = *path;
      ctx.Defer([slot, p, &ctx](std::string& e2) {
        GameObject* go = ctx.FindObject(p);
        if (!go) return e2 = "dangling reference '" + p + "'", false;
        slot->arg = go;
        return true;
      });
    }
    return true;
  });
  return true;
}

Json FieldCodec<PersistentCall>::Save(const PersistentCall& c) {
  return Json::object({{"target", c.targetPath}, {"method", c.methodName}});
}

}  // namespace hb
