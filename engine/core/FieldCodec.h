// Conversions between scene-file values and field types. The document type is
// only declared here: each conversion hands the value-level work to the
// functions of FieldCodec.cpp, so registering fields does not compile the
// JSON library into every component's .cpp. Save writes into `out`.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/Enum.h"
#include "engine/core/Fwd.h"
#include "engine/core/Json.h"
#include "engine/core/LoadContext.h"
#include "engine/core/Math.h"
#include "engine/core/PersistentCall.h"
#include "engine/core/TypeInfo.h"

namespace hb {

std::string DescribeJson(const Json& v);  // "a number", "a string", ...
std::string ObjectPath(const GameObject* go);
std::string ComponentPath(const Component* c);

namespace codec {
// A whole number: 1 when `v` holds an integer (in `i`), 2 when it holds a
// float with no fraction (in `d`), 0 with `err` set otherwise.
int LoadWhole(const Json& v, long long& i, double& d, std::string& err);
bool LoadNumber(const Json& v, double& out, std::string& err);
bool LoadFloats(const Json& v, float* out, int n, std::string& err);
// 1: a member name (in `name`), 2: a number (in `i`), 0: neither (`err` set).
int LoadMember(const Json& v, std::string& name, long long& i, std::string& err);
// A path; empty for null or "". False, with `err` set, for anything else.
bool LoadPath(const Json& v, std::string& path, std::string& err);
// Null or "": no asset.
bool IsNoAsset(const Json& v);
std::string AssetName(const Json& v);  // 'path' as written, or the document
bool ArraySize(const Json& v, size_t& n, std::string& err);
const Json& Element(const Json& v, size_t i);
bool LoadRecord(const TypeInfo& info, const Json& v, void* out, LoadContext& ctx, std::string& err);

void SaveInteger(long long x, Json& out);
void SaveUnsigned(unsigned long long x, Json& out);
void SaveNumber(double x, Json& out);
void SaveFloats(const float* x, int n, Json& out);
void SaveText(std::string_view s, Json& out);
void SaveNull(Json& out);
void StartArray(Json& out);
Json& AppendElement(Json& array);  // a new null element at the end
void SaveRecord(const TypeInfo& info, const void* r, Json& out);
}  // namespace codec

template <>
struct FieldCodec<bool> {
  static bool Load(const Json& v, bool& out, LoadContext&, std::string& err);
  static void Save(bool b, Json& out);
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
  static bool Load(const Json& v, T& out, LoadContext&, std::string& err) {
    long long i = 0;
    double d = 0;
    switch (codec::LoadWhole(v, i, d, err)) {
      case 1: return out = static_cast<T>(i), true;
      case 2: return out = static_cast<T>(d), true;
      default: return false;
    }
  }
  static void Save(T x, Json& out) {
    if constexpr (std::is_unsigned_v<T>) codec::SaveUnsigned(x, out);
    else codec::SaveInteger(x, out);
  }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_floating_point_v<T>>> {
  static bool Load(const Json& v, T& out, LoadContext&, std::string& err) {
    double d = 0;
    if (!codec::LoadNumber(v, d, err)) return false;
    out = static_cast<T>(d);
    return true;
  }
  static void Save(T x, Json& out) { codec::SaveNumber(x, out); }
};

template <>
struct FieldCodec<std::string> {
  static bool Load(const Json& v, std::string& out, LoadContext&, std::string& err);
  static void Save(const std::string& s, Json& out);
};

template <int N>
struct FieldCodec<glm::vec<N, float, glm::defaultp>> {
  using V = glm::vec<N, float, glm::defaultp>;
  static bool Load(const Json& v, V& out, LoadContext&, std::string& err) {
    float f[N];
    if (!codec::LoadFloats(v, f, N, err)) return false;
    for (int i = 0; i < N; ++i) out[i] = f[i];
    return true;
  }
  static void Save(const V& x, Json& out) {
    float f[N];
    for (int i = 0; i < N; ++i) f[i] = x[i];
    codec::SaveFloats(f, N, out);
  }
};

// Rotations are written as Euler degrees.
template <>
struct FieldCodec<Quaternion> {
  static bool Load(const Json& v, Quaternion& out, LoadContext& ctx, std::string& err);
  static void Save(const Quaternion& q, Json& out);
};

template <NamedEnum E>
struct FieldCodec<E> {
  static bool Load(const Json& v, E& out, LoadContext&, std::string& err) {
    std::string name;
    long long i = 0;
    switch (codec::LoadMember(v, name, i, err)) {
      case 1:
        if (auto e = EnumFromName<E>(name)) return out = *e, true;
        err = "unknown member '" + name + "'";
        return false;
      case 2: return out = static_cast<E>(i), true;
      default: return false;
    }
  }
  static void Save(E e, Json& out) { codec::SaveText(EnumName(e), out); }
};

template <class T>
struct FieldCodec<std::vector<T>> {
  static bool Load(const Json& v, std::vector<T>& out, LoadContext& ctx, std::string& err) {
    size_t n = 0;
    if (!codec::ArraySize(v, n, err)) return false;
    out.clear();
    out.resize(n);
    for (size_t i = 0; i < n; ++i) {
      if (!FieldCodec<T>::Load(codec::Element(v, i), out[i], ctx, err)) {
        err = "[" + std::to_string(i) + "]: " + err;
        return false;
      }
    }
    return true;
  }
  static void Save(const std::vector<T>& xs, Json& out) {
    codec::StartArray(out);
    for (const T& x : xs) FieldCodec<T>::Save(x, codec::AppendElement(out));
  }
};

// Raw scene values, for components that interpret their own data.
template <>
struct FieldCodec<Json> {
  static bool Load(const Json& v, Json& out, LoadContext&, std::string&);
  static void Save(const Json& v, Json& out);
};

// References by path: "/A/B" for objects and transforms, "/A/B#Type" (or
// "/A/B", taking the first fitting component) for components. Object and
// transform references resolve in FieldCodec.cpp, so a field of either needs
// no GameObject here.
bool ResolveRef(LoadContext& ctx, const std::string& path, Ref<GameObject>& out);
bool ResolveRef(LoadContext& ctx, const std::string& path, Ref<Transform>& out);
void SaveRef(const Ref<GameObject>& r, Json& out);
void SaveRef(const Ref<Transform>& r, Json& out);
template <class T>
bool ResolveRef(LoadContext& ctx, const std::string& path, Ref<T>& out) {
  T* found = dynamic_cast<T*>(ctx.FindComponent(path, [](Component* c) { return dynamic_cast<T*>(c) != nullptr; }));
  if (found) out = Ref<T>(found);
  return found != nullptr;
}
template <class T>
void SaveRef(const Ref<T>& r, Json& out) {
  if (T* p = r.get()) codec::SaveText(ComponentPath(p), out);
  else codec::SaveNull(out);
}

template <class T>
struct FieldCodec<Ref<T>> {
  static bool Load(const Json& v, Ref<T>& out, LoadContext& ctx, std::string& err) {
    std::string path;
    if (!codec::LoadPath(v, path, err)) return false;
    if (path.empty()) return out.reset(), true;
    Ref<T>* slot = &out;
    ctx.Defer([slot, path, &ctx](std::string& e) {
      if (ResolveRef(ctx, path, *slot)) return true;
      e = "dangling reference '" + path + "'";
      return false;
    });
    return true;
  }
  static void Save(const Ref<T>& r, Json& out) { SaveRef(r, out); }
};

// Assets by path under content/.
template <class A>
struct FieldCodec<std::shared_ptr<A>, std::enable_if_t<std::is_base_of_v<Asset, A>>> {
  static bool Load(const Json& v, std::shared_ptr<A>& out, LoadContext& ctx, std::string& err) {
    if (codec::IsNoAsset(v)) return out.reset(), true;
    Assets* assets = ctx.assets();
    if (!assets) {
      err = "assets cannot be loaded here";
      return false;
    }
    out = assets->template Load<A>(v, err);
    if (!out) {
      err = "cannot load asset " + codec::AssetName(v) + (err.empty() ? "" : ": " + err);
      return false;
    }
    return true;
  }
  static void Save(const std::shared_ptr<A>& a, Json& out) {
    if (a) codec::SaveText(a->path, out);
    else codec::SaveNull(out);
  }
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
    return codec::LoadRecord(Info(), v, &out, ctx, err);
  }
  static void Save(const R& r, Json& out) { codec::SaveRecord(Info(), &r, out); }
};

template <>
struct FieldCodec<PersistentCall> {
  static bool Load(const Json& v, PersistentCall& out, LoadContext& ctx, std::string& err);
  static void Save(const PersistentCall& c, Json& out);
};

}  // namespace hb
