/*
 * Converts JSON values to field values and back, doing the JSON work for the codec templates. A
 * load that fails returns false with a message in err, and enclosing loads put their field name or
 * index in front of it. References and calls load in two stages: the path is checked at once, and
 * the lookup is deferred through LoadContext because the target may not exist yet. Deferred work
 * writes through a pointer to the field, so the field must stay at its address until that work has
 * run.
 */
#include "engine/core/FieldCodec.h"

#include <cmath>

#include <nlohmann/json.hpp>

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

// Walks up the parents and prepends each name, so B under A gives "/A/B". Null gives an empty
// path.
std::string ObjectPath(const GameObject* go) {
  if (!go) return "";
  std::string path;
  for (const Transform* t = go->transform(); t; t = t->parent()) path = "/" + t->gameObject()->name() + path;
  return path;
}

namespace codec {

// A float passes when it equals its own floor: 3.0 returns 2 with the value in d, while 3.5 is
// refused. Numbers written with an exponent, such as 1e3, parse as floats and take this second
// route.
int LoadWhole(const Json& v, long long& i, double& d, std::string& err) {
  if (v.is_number_integer()) return i = v.get<long long>(), 1;
  if (v.is_number_float() && std::floor(v.get<double>()) == v.get<double>()) return d = v.get<double>(), 2;
  err = "expected a whole number, got " + DescribeJson(v);
  return 0;
}

bool LoadNumber(const Json& v, double& out, std::string& err) {
  if (v.is_number()) return out = v.get<double>(), true;
  err = "expected a number, got " + DescribeJson(v);
  return false;
}

// The length must match n exactly. Elements before a bad one are already in out when this fails,
// so callers should pass a temporary, as the vector codec does.
bool LoadFloats(const Json& v, float* out, int n, std::string& err) {
  if (!v.is_array() || v.size() != static_cast<size_t>(n)) {
    err = "expected an array of " + std::to_string(n) + " numbers, got " + DescribeJson(v);
    return false;
  }
  for (int i = 0; i < n; ++i) {
    if (!v[static_cast<size_t>(i)].is_number()) {
      err = "expected an array of " + std::to_string(n) + " numbers";
      return false;
    }
    out[i] = v[static_cast<size_t>(i)].get<float>();
  }
  return true;
}

int LoadMember(const Json& v, std::string& name, long long& i, std::string& err) {
  if (v.is_string()) return name = v.get<std::string>(), 1;
  if (v.is_number_integer()) return i = v.get<long long>(), 2;
  err = "expected a member name, got " + DescribeJson(v);
  return 0;
}

bool LoadPath(const Json& v, std::string& path, std::string& err) {
  if (v.is_null()) return path.clear(), true;
  if (!v.is_string()) {
    err = "expected an object path, got " + DescribeJson(v);
    return false;
  }
  path = v.get<std::string>();
  return true;
}

bool IsNoAsset(const Json& v) { return v.is_null() || (v.is_string() && v.get_ref<const std::string&>().empty()); }

std::string AssetName(const Json& v) { return v.is_string() ? "'" + v.get<std::string>() + "'" : v.dump(); }

bool ArraySize(const Json& v, size_t& n, std::string& err) {
  if (!v.is_array()) {
    err = "expected an array, got " + DescribeJson(v);
    return false;
  }
  n = v.size();
  return true;
}

const Json& Element(const Json& v, size_t i) { return v[i]; }

// Keys absent from v leave their fields as they were, so defaults survive, while a key the type
// lacks fails the whole record. Fields loaded before a failure keep their new values.
bool LoadRecord(const TypeInfo& info, const Json& v, void* out, LoadContext& ctx, std::string& err) {
  if (!v.is_object()) {
    err = "expected a record, got " + DescribeJson(v);
    return false;
  }
  for (auto it = v.begin(); it != v.end(); ++it) {
    const FieldInfo* f = info.FindField(it.key());
    if (!f) {
      err = "unknown field '" + it.key() + "'";
      return false;
    }
    if (!f->load(out, it.value(), ctx, err)) {
      // Each level adds its own prefix, so a bad element reads like "points: [2]: expected a
      // number, got null".
      err = it.key() + ": " + err;
      return false;
    }
  }
  return true;
}

void SaveInteger(long long x, Json& out) { out = x; }
void SaveUnsigned(unsigned long long x, Json& out) { out = x; }
void SaveNumber(double x, Json& out) { out = x; }

void SaveFloats(const float* x, int n, Json& out) {
  out = Json::array();
  for (int i = 0; i < n; ++i) out.push_back(x[i]);
}

void SaveText(std::string_view s, Json& out) { out = std::string(s); }
void SaveNull(Json& out) { out = nullptr; }
void StartArray(Json& out) { out = Json::array(); }

// The reference lasts only until the array grows again, so fill the element before appending the
// next.
Json& AppendElement(Json& array) {
  array.push_back(nullptr);
  return array.back();
}

void SaveRecord(const TypeInfo& info, const void* r, Json& out) {
  out = Json::object();
  // Indexing creates the key as null, and the field's save then fills it in place.
  for (const FieldInfo& f : info.fields) f.save(r, out[f.name]);
}

}  // namespace codec

bool FieldCodec<bool>::Load(const Json& v, bool& out, LoadContext&, std::string& err) {
  if (v.is_boolean()) return out = v.get<bool>(), true;
  // The integers 0 and 1 also count as booleans; 2 and the float 1.0 are refused.
  if (v.is_number_integer() && (v.get<long long>() == 0 || v.get<long long>() == 1))
    return out = v.get<long long>() == 1, true;
  err = "expected true or false, got " + DescribeJson(v);
  return false;
}

void FieldCodec<bool>::Save(bool b, Json& out) { out = b; }

bool FieldCodec<std::string>::Load(const Json& v, std::string& out, LoadContext&, std::string& err) {
  if (v.is_string()) return out = v.get<std::string>(), true;
  if (v.is_null()) return out.clear(), true;
  err = "expected a text, got " + DescribeJson(v);
  return false;
}

void FieldCodec<std::string>::Save(const std::string& s, Json& out) { out = s; }

bool FieldCodec<Quaternion>::Load(const Json& v, Quaternion& out, LoadContext& ctx, std::string& err) {
  Vector3 e;
  // Loading into a local first leaves out untouched when the value is bad.
  if (!FieldCodec<Vector3>::Load(v, e, ctx, err)) return false;
  out = math::FromEuler(e);
  return true;
}

void FieldCodec<Quaternion>::Save(const Quaternion& q, Json& out) { FieldCodec<Vector3>::Save(math::ToEuler(q), out); }

bool FieldCodec<Json>::Load(const Json& v, Json& out, LoadContext&, std::string&) { return out = v, true; }
void FieldCodec<Json>::Save(const Json& v, Json& out) { out = v; }

bool ResolveRef(LoadContext& ctx, const std::string& path, Ref<GameObject>& out) {
  // A '#' names a component, which cannot fill an object reference, so such a path fails without a
  // lookup.
  GameObject* go = path.find('#') == std::string::npos ? ctx.FindObject(path) : nullptr;
  if (go) out = Ref<GameObject>(go);
  return go != nullptr;
}

bool ResolveRef(LoadContext& ctx, const std::string& path, Ref<Transform>& out) {
  // An object's transform: "/A", or written as its component, "/A#Transform".
  constexpr std::string_view kAsComponent = "#Transform";
  // "/A#Transform" becomes "/A". Any other '#' stays in the text and makes the next line refuse
  // the path.
  std::string object = path.ends_with(kAsComponent) ? path.substr(0, path.size() - kAsComponent.size()) : path;
  GameObject* go = object.find('#') == std::string::npos ? ctx.FindObject(object) : nullptr;
  if (go) out = Ref<Transform>(go->transform());
  return go != nullptr;
}

void SaveRef(const Ref<GameObject>& r, Json& out) {
  // An empty reference is saved as null, which LoadPath reads back as an empty path and so as no
  // reference.
  if (GameObject* go = r.get()) out = ObjectPath(go);
  else out = nullptr;
}

void SaveRef(const Ref<Transform>& r, Json& out) {
  if (Transform* t = r.get()) out = ObjectPath(t->gameObject());
  else out = nullptr;
}

// Joins the object's path and the registered type name, as in "/A/B#Door", the form component
// references are loaded from.
std::string ComponentPath(const Component* c) {
  return c ? ObjectPath(c->gameObject()) + "#" + c->type().name : "";
}

// Does nothing when the target yields null or no method has been bound, as before the deferred
// stage of Load has run.
void PersistentCall::Invoke() const {
  Component* c = target.get();
  if (c && method) method->call(c, arg);
}

// Checks the shape and stores the two names now; target, method and argument are bound in the
// deferred stage. A stray key is an error, so a misspelt "arg" is not silently dropped.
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
  // Captures the address of out and a reference to ctx, so both must outlive the deferred run. A
  // vector of calls meets this by resizing before it loads its elements.
  ctx.Defer([slot, arg, &ctx](std::string& e) {
    const std::string& name = slot->methodName;
    // The predicate accepts only components that have the method, so a path without a type can
    // still reach the right one among several.
    Component* c = ctx.FindComponent(slot->targetPath, [&](Component* x) { return x->type().FindMethod(name) != nullptr; });
    if (!c) {
      // Looks again without the method condition, only to choose the message: a missing operation
      // if the component or its object exists, a dangling path otherwise. For "/A#Door" the object
      // part is "/A"; without a '#', substr takes the whole path.
      bool objectThere = ctx.FindComponent(slot->targetPath, [](Component*) { return true; }) != nullptr ||
                         ctx.FindObject(slot->targetPath.substr(0, slot->targetPath.find('#')));
      e = objectThere ? "unknown operation '" + name + "' on '" + slot->targetPath + "'"
                      : "dangling reference '" + slot->targetPath + "'";
      return false;
    }
    slot->target = Ref<Component>(c);
    slot->method = c->type().FindMethod(name);
    // Needs slot->method from the line above, since the method decides what the argument must be.
    if (!CoerceArg(arg, *slot->method, slot->arg, e)) return false;
    // An object is named by path and found once the whole scene exists.
    if (auto* path = std::get_if<std::string>(&slot->arg); path && slot->method->arg == MethodInfo::Arg::kObject) {
      // Copied because path points into slot->arg, which the inner step overwrites with the object
      // pointer. That step is deferred from within a deferred one, so the context must also run
      // entries added during its pass.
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

void FieldCodec<PersistentCall>::Save(const PersistentCall& c, Json& out) {
  out = Json::object({{"target", c.targetPath}, {"method", c.methodName}});
}

}  // namespace hb
