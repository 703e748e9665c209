// Conversions between scene-file values and field types.
#pragma once

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Asset.h"
#include "engine/core/Enum.h"
#include "engine/core/Fwd.h"
#include "engine/core/LoadContext.h"
#include "engine/core/Math.h"
#include "engine/core/PersistentCall.h"
#include "engine/core/TypeInfo.h"

namespace hb {

std::string DescribeJson(const Json& v);  // "a number", "a string", ...
std::string ObjectPath(const GameObject* go);
std::string ComponentPath(const Component* c);

template <>
struct FieldCodec<bool> {
  static bool Load(const Json& v, bool& out, LoadContext&, std::string& err) {
    if (v.is_boolean()) return out = v.get<bool>(), true;
    if (v.is_number_integer() && (v.get<long long>() == 0 || v.get<long long>() == 1)) return out = v.get<long long>() == 1, true;
    err = "expected true or false, got " + DescribeJson(v);
    return false;
  }
  static Json Save(bool b) { return b; }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
  static bool Load(const Json& v, T& out, LoadContext&, std::string& err) {
    if (v.is_number_integer()) return out = static_cast<T>(v.get<long long>()), true;
    if (v.is_number_float() && std::floor(v.get<double>()) == v.get<double>()) return out = static_cast<T>(v.get<double>()), true;
    err = "expected a whole number, got " + DescribeJson(v);
    return false;
  }
  static Json Save(T x) { return x; }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_floating_point_v<T>>> {
  static bool Load(const Json& v, T& out, LoadContext&, std::string& err) {
    if (v.is_number()) return out = v.get<T>(), true;
    err = "expected a number, got " + DescribeJson(v);
    return false;
  }
  static Json Save(T x) { return x; }
};

template <>
struct FieldCodec<std::string> {
  static bool Load(const Json& v, std::string& out, LoadContext&, std::string& err) {
    if (v.is_string()) return out = v.get<std::string>(), true;
    if (v.is_null()) return out.clear(), true;
    err = "expected a text, got " + DescribeJson(v);
    return false;
  }
  static Json Save(const std::string& s) { return s; }
};

template <int N>
struct FieldCodec<glm::vec<N, float, glm::defaultp>> {
  using V = glm::vec<N, float, glm::defaultp>;
  static bool Load(const Json& v, V& out, LoadContext&, std::string& err) {
    if (!v.is_array() || v.size() != N) {
      err = "expected an array of " + std::to_string(N) + " numbers, got " + DescribeJson(v);
      return false;
    }
    for (int i = 0; i < N; ++i) {
      if (!v[static_cast<size_t>(i)].is_number()) {
        err = "expected an array of " + std::to_string(N) + " numbers";
        return false;
      }
      out[i] = v[static_cast<size_t>(i)].get<float>();
    }
    return true;
  }
  static Json Save(const V& x) {
    Json a = Json::array();
    for (int i = 0; i < N; ++i) a.push_back(x[i]);
    return a;
  }
};

// Rotations are written as Euler degrees.
template <>
struct FieldCodec<Quaternion> {
  static bool Load(const Json& v, Quaternion& out, LoadContext& ctx, std::string& err) {
    Vector3 e;
    if (!FieldCodec<Vector3>::Load(v, e, ctx, err)) return false;
    out = math::FromEuler(e);
    return true;
  }
  static Json Save(const Quaternion& q) { return FieldCodec<Vector3>::Save(math::ToEuler(q)); }
};

template <NamedEnum E>
struct FieldCodec<E> {
  static bool Load(const Json& v, E& out, LoadContext&, std::string& err) {
    if (v.is_string()) {
      if (auto e = EnumFromName<E>(v.get<std::string>())) return out = *e, true;
      err = "unknown member '" + v.get<std::string>() + "'";
      return false;
    }
    if (v.is_number_integer()) return out = static_cast<E>(v.get<long long>()), true;
    err = "expected a member name, got " + DescribeJson(v);
    return false;
  }
  static Json Save(E e) { return EnumName(e); }
};

template <class T>
struct FieldCodec<std::vector<T>> {
  static bool Load(const Json& v, std::vector<T>& out, LoadContext& ctx, std::string& err) {
    if (!v.is_array()) {
      err = "expected an array, got " + DescribeJson(v);
      return false;
    }
    out.clear();
    out.resize(v.size());
    for (size_t i = 0; i < v.size(); ++i) {
      if (!FieldCodec<T>::Load(v[i], out[i], ctx, err)) {
        err = "[" + std::to_string(i) + "]: " + err;
        return false;
      }
    }
    return true;
  }
  static Json Save(const std::vector<T>& xs) {
    Json a = Json::array();
    for (const T& x : xs) a.push_back(FieldCodec<T>::Save(x));
    return a;
  }
};

// Raw scene values, for components that interpret their own data.
template <>
struct FieldCodec<Json> {
  static bool Load(const Json& v, Json& out, LoadContext&, std::string&) { return out = v, true; }
  static Json Save(const Json& v) { return v; }
};

// References by path: "/A/B" for objects and transforms, "/A/B#Type" (or
// "/A/B", taking the first fitting component) for components. Object and
// transform references resolve in FieldCodec.cpp, so a field of either needs
// no GameObject here.
bool ResolveRef(LoadContext& ctx, const std::string& path, Ref<GameObject>& out);
bool ResolveRef(LoadContext& ctx, const std::string& path, Ref<Transform>& out);
Json SaveRef(const Ref<GameObject>& r);
Json SaveRef(const Ref<Transform>& r);
template <class T>
bool ResolveRef(LoadContext& ctx, const std::string& path, Ref<T>& out) {
  T* found = dynamic_cast<T*>(ctx.FindComponent(path, [](Component* c) { return dynamic_cast<T*>(c) != nullptr; }));
  if (found) out = Ref<T>(found);
  return found != nullptr;
}
template <class T>
Json SaveRef(const Ref<T>& r) {
  T* p = r.get();
  return p ? Json(ComponentPath(p)) : Json(nullptr);
}

template <class T>
struct FieldCodec<Ref<T>> {
  static bool Load(const Json& v, Ref<T>& out, LoadContext& ctx, std::string& err) {
    if (v.is_null()) return out.reset(), true;
    if (!v.is_string()) {
      err = "expected an object path, got " + DescribeJson(v);
      return false;
    }
    std::string path = v.get<std::string>();
    if (path.empty()) return out.reset(), true;
    Ref<T>* slot = &out;
    ctx.Defer([slot, path, &ctx](std::string& e) {
      if (ResolveRef(ctx, path, *slot)) return true;
      e = "dangling reference '" + path + "'";
      return false;
    });
    return true;
  }
  static Json Save(const Ref<T>& r) { return SaveRef(r); }
};

// Assets by path under content/.
template <class A>
struct FieldCodec<std::shared_ptr<A>, std::enable_if_t<std::is_base_of_v<Asset, A>>> {
  static bool Load(const Json& v, std::shared_ptr<A>& out, LoadContext& ctx, std::string& err) {
    if (v.is_null() || (v.is_string() && v.get<std::string>().empty())) return out.reset(), true;
    Assets* assets = ctx.assets();
    if (!assets) {
      err = "assets cannot be loaded here";
      return false;
    }
    out = assets->template Load<A>(v, err);
    if (!out) {
      err = "cannot load asset " + (v.is_string() ? "'" + v.get<std::string>() + "'" : v.dump()) + (err.empty() ? "" : ": " + err);
      return false;
    }
    return true;
  }
  static Json Save(const std::shared_ptr<A>& a) { return a ? Json(a->path) : Json(nullptr); }
};

// Nested records: a struct with `static void Reflect(TypeBuilder<R>&)`.
template <class R>
  requires requires(TypeBuilder<R>& b) { R::Reflect(b); }
struct FieldCodec<R> {
  static const TypeInfo& Info() {
    static const TypeInfo info = [] {
      TypeInfo i;
      TypeBuilder<R> b(i);
      R::Reflect(b);
      return i;
    }();
    return info;
  }
  static bool Load(const Json& v, R& out, LoadContext& ctx, std::string& err) {
    if (!v.is_object()) {
      err = "expected a record, got " + DescribeJson(v);
      return false;
    }
    for (auto it = v.begin(); it != v.end(); ++it) {
      const FieldInfo* f = Info().FindField(it.key());
      if (!f) {
        err = "unknown field '" + it.key() + "'";
        return false;
      }
      if (!f->load(&out, it.value(), ctx, err)) {
        err = it.key() + ": " + err;
        return false;
      }
    }
    return true;
  }
  static Json Save(const R& r) {
    Json o = Json::object();
    for (const FieldInfo& f : Info().fields) o[f.name] = f.save(&r);
    return o;
  }
};

template <>
struct FieldCodec<PersistentCall> {
  static bool Load(const Json& v, PersistentCall& out, LoadContext& ctx, std::string& err);
  static Json Save(const PersistentCall& c);
};

}  // namespace hb
