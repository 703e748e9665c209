#include "engine/core/SceneLoader.h"

#include <map>

#include "engine/core/Asset.h"
#include "engine/core/Engine.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/GameObject.h"
#include "engine/core/LoadContext.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/json/ParseJson.h"

namespace hb {

namespace {

constexpr int kMaxDepth = 200;
constexpr int kMaxPrefabDepth = 16;
// Scene and prefab files: the largest shipped scene is well under 1 MiB.
constexpr uintmax_t kMaxSceneFileBytes = 16u << 20;
// Objects one load may create, prefab expansions included: about a hundred
// times the largest shipped scene, far below what exhausts memory.
constexpr size_t kMaxObjectsPerLoad = 50000;
// JSON values one load may read, the scene file and its prefab files
// together: thirty times the largest shipped scene. A parsed value costs up
// to about 90 bytes however few bytes of text it took ("[]," is three), so
// this, not the file cap, is what bounds a load's memory (some 90 MB).
constexpr size_t kMaxValuesPerLoad = 1000000;

// Errors quote names and text from the file: one line, a long one cut
// keeping its end (the field and what is wrong with it).
std::string OneLine(const std::string& error) { return Log::Escape(error, Log::kMaxLineBytes, 1024); }

size_t CountValues(const Json& v) {
  size_t n = 1;
  if (v.is_structured())
    for (const Json& x : v) n += CountValues(x);
  return n;
}

// Reads and parses a scene or prefab file whose values fit in `budget`,
// taking them off it.
std::optional<Json> ReadWithin(const std::string& path, size_t& budget, std::string& error) {
  auto text = Assets::ReadFile(path, "", kMaxSceneFileBytes, error);
  if (!text) return std::nullopt;
  const size_t values = CountJsonValues(*text, budget);
  if (values > budget) {
    error = "'" + path + "' holds more JSON values than one scene load may read (" +
            std::to_string(kMaxValuesPerLoad) + " with its prefabs)";
    return std::nullopt;
  }
  std::string why;
  auto doc = ParseJson(*text, &why);
  if (!doc) {
    error = "'" + path + "' is not valid JSON: " + why;
    return std::nullopt;
  }
  budget -= values;
  return doc;
}

struct Builder {
  Engine& engine;
  World& world;
  LoadContext& ctx;
  std::string file;
  std::string error;
  size_t created = 0;
  size_t valueBudget = kMaxValuesPerLoad;

  // Returns false so that a caller can report and leave in one statement. Functions that return an
  // optional call it for the message and then return nullopt themselves.
  bool Fail(const std::string& path, const std::string& what) {
    error = file + ": object " + (path.empty() ? "/" : path) + ": " + what;
    return false;
  }

  // Read and parsed once per load, however many instances use them.
  std::map<std::string, Json, std::less<>> prefabs;

  const Json* LoadPrefab(const std::string& path, const std::string& objPath) {
    if (auto it = prefabs.find(path); it != prefabs.end()) return &it->second;
    std::optional<Json> root = ReadPrefab(path, objPath);
    if (!root) return nullptr;
    return &prefabs.emplace(path, std::move(*root)).first->second;
  }

  std::optional<Json> ReadPrefab(const std::string& path, const std::string& objPath) {
    if (path.empty() || path.find("..") != std::string::npos || path.front() == '/') {
      Fail(objPath, "field prefab: '" + path + "' is not a path under content/");
      return std::nullopt;
    }
    std::string err;
    auto doc = ReadWithin(engine.config().contentDir + "/" + path, valueBudget, err);
    if (!doc) {
      Fail(objPath, "field prefab: " + err);
      return std::nullopt;
    }
    if (doc->is_object() && doc->contains("objects")) {
      const Json& objs = (*doc)["objects"];
      if (!objs.is_array() || objs.size() != 1) {
        Fail(objPath, "field prefab: '" + path + "' must hold exactly one root object");
        return std::nullopt;
      }
      return std::move((*doc)["objects"][0]);
    }
    if (!doc->is_object()) {
      Fail(objPath, "field prefab: '" + path + "' is not an object record");
      return std::nullopt;
    }
    return std::move(*doc);
  }

  // Finds the component record that an override key ("Type" or "Child/Path#Type") names.
  static Json* FindComponentRecord(Json& rec, std::string_view key) {
    std::string_view type = key;
    Json* obj = &rec;
    size_t hash = key.find('#');
    if (hash != std::string_view::npos) {
      std::string_view path = key.substr(0, hash);
      type = key.substr(hash + 1);
      // Goes down one child per path part: for "Body/Arm#Health" it finds the child Body, then Arm
      // inside it, then looks for Health there. The first child of a given name wins. Children are
      // still raw records here, so an override cannot reach components that a nested prefab
      // instance will only gain when Build expands it.
      while (!path.empty()) {
        if (path.front() == '/') path.remove_prefix(1);
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        Json* next = nullptr;
        if (obj->contains("children") && (*obj)["children"].is_array())
          for (Json& c : (*obj)["children"])
            if (c.is_object() && c.value("name", std::string()) == part) {
              next = &c;
              break;
            }
        if (!next) return nullptr;
        obj = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
      }
    }
    // The first component of the type is taken, so a second one of the same type on that object
    // cannot be overridden.
    if (!obj->contains("components") || !(*obj)["components"].is_array()) return nullptr;
    for (Json& c : (*obj)["components"])
      if (c.is_object() && c.value("type", std::string()) == type) return &c;
    return nullptr;
  }

  bool ExpandPrefab(const Json& inst, Json& out, const std::string& objPath, int depth) {
    if (depth > kMaxPrefabDepth) return Fail(objPath, "field prefab: prefabs nest too deep (a cycle?)");
    if (!inst["prefab"].is_string()) return Fail(objPath, "field prefab: expected a path");
    const Json* base = LoadPrefab(inst["prefab"].get<std::string>(), objPath);
    if (!base) return false;
    Json merged = *base;
    if (merged.contains("prefab")) {
      Json inner;
      if (!ExpandPrefab(merged, inner, objPath, depth + 1)) return false;
      merged = inner;
    }
    for (auto it = inst.begin(); it != inst.end(); ++it) {
      const std::string& k = it.key();
      if (k == "prefab" || k == "fields") continue;
      if (k == "components" || k == "children") {
        if (!it->is_array()) return Fail(objPath, "field " + k + ": expected an array");
        if (!merged.contains(k)) merged[k] = Json::array();
        for (const Json& x : *it) merged[k].push_back(x);
      } else if ((k == "transform" || k == "rect") && it->is_object() && merged.contains(k) && merged[k].is_object()) {
        for (auto t = it->begin(); t != it->end(); ++t) merged[k][t.key()] = t.value();
      } else {
        merged[k] = *it;
      }
    }
    if (inst.contains("fields")) {
      const Json& f = inst["fields"];
      if (!f.is_object()) return Fail(objPath, "field fields: expected an object of overrides");
      for (auto it = f.begin(); it != f.end(); ++it) {
        std::string key = it.key();
        Json values = it.value();
        // "Type.field": value (any value, objects too), or "Type": { field: value }.
        size_t hash = key.rfind('#');
        size_t dot = key.rfind('.');
        bool typeDotField = dot != std::string::npos && (hash == std::string::npos || dot > hash);
        if (typeDotField) {
          values = Json::object({{key.substr(dot + 1), it.value()}});
          key = key.substr(0, dot);
        } else if (!values.is_object()) {
          return Fail(objPath, "field fields: override '" + key + "' needs Type.field or an object");
        }
        Json* comp = FindComponentRecord(merged, key);
        if (!comp) return Fail(objPath, "field fields: override '" + key + "' matches no component of the prefab");
        if (!comp->contains("fields")) (*comp)["fields"] = Json::object();
        for (auto v = values.begin(); v != values.end(); ++v) (*comp)["fields"][v.key()] = v.value();
      }
    }
    out = std::move(merged);
    return true;
  }

  // A missing key succeeds and leaves `out` alone, so the caller must preset the default.
  bool ReadVec3(const Json& t, const char* key, Vector3& out, const std::string& objPath) {
    if (!t.contains(key)) return true;
    std::string err;
    if (!FieldCodec<Vector3>::Load(t[key], out, ctx, err))
      return Fail(objPath, std::string("field transform.") + key + ": " + err);
    return true;
  }

  // The names and the slots are parallel arrays, so a new field needs an entry in both and a
  // higher loop bound. Fields not listed in the record keep the values the rect already had.
  bool ReadRect(const Json& r, RectTransform& rect, const std::string& objPath) {
    if (!r.is_object()) return Fail(objPath, "field rect: expected an object");
    static const char* keys[] = {"anchorMin", "anchorMax", "pivot", "anchoredPosition", "sizeDelta"};
    Vector2* slots[] = {&rect.anchorMin, &rect.anchorMax, &rect.pivot, &rect.anchoredPosition, &rect.sizeDelta};
    for (auto it = r.begin(); it != r.end(); ++it) {
      bool known = false;
      for (int i = 0; i < 5; ++i)
        if (it.key() == keys[i]) {
          known = true;
          std::string err;
          if (!FieldCodec<Vector2>::Load(it.value(), *slots[i], ctx, err))
            return Fail(objPath, "field rect." + it.key() + ": " + err);
        }
      if (!known) return Fail(objPath, "field rect." + it.key() + ": unknown field");
    }
    return true;
  }

  // Takes a whole number from 0 to 31 or one of the names below, matched exactly. `layer` changes
  // only on success.
  static bool ReadLayer(const Json& v, int& layer) {
    if (v.is_number_integer()) {
      long long l = v.get<long long>();
      if (l < 0 || l > 31) return false;
      layer = static_cast<int>(l);
      return true;
    }
    if (!v.is_string()) return false;
    static const std::pair<const char*, int> names[] = {
        {"Default", 0}, {"TransparentFX", 1}, {"Ignore Raycast", 2}, {"Water", 4}, {"UI", 5}};
    for (auto& [n, i] : names)
      if (v.get<std::string>() == n) return layer = i, true;
    return false;
  }

  // Builds one record and everything below it. On false, the objects made so far are still in the
  // open load, and the caller must discard it. `underCanvas` says whether some ancestor has a
  // canvas.
  bool Build(const Json& input, GameObject* parent, const std::string& parentPath, bool underCanvas, int depth) {
    if (depth > kMaxDepth) return Fail(parentPath, "objects nest too deep");
    if (!input.is_object()) return Fail(parentPath + "/?", "expected an object record, got " + DescribeJson(input));
    Json expanded;
    const Json* recp = &input;
    // Errors during expansion need a path before the merged name is known. An instance without a
    // name shows as "GameObject" there, even if its prefab supplies one.
    std::string guessPath = parentPath + "/" + (input.contains("name") && input["name"].is_string() ? input["name"].get<std::string>() : "GameObject");
    if (input.contains("prefab")) {
      if (!ExpandPrefab(input, expanded, guessPath, 0)) return false;
      recp = &expanded;
    }
    const Json& rec = *recp;

    std::string name = "GameObject";
    if (rec.contains("name")) {
      if (!rec["name"].is_string()) return Fail(guessPath, "field name: expected a text");
      name = rec["name"].get<std::string>();
    }
    std::string path = parentPath + "/" + name;
    // Set before any codec gets `ctx`. Each child's Build overwrites it, so this object's
    // transform, component fields and rect must all be read before the children.
    ctx.objectPath = path;

    // Unknown keys fail the load, so a misspelt one cannot be silently ignored. A new object key
    // must be added to this list as well as read below.
    for (auto it = rec.begin(); it != rec.end(); ++it) {
      static const char* known[] = {"name", "tag", "layer", "active", "transform", "rect", "components", "children", "prefab", "fields", "comment"};
      bool ok = false;
      for (const char* k : known) ok = ok || it.key() == k;
      if (!ok) return Fail(path, "field " + it.key() + ": unknown field of an object");
    }

    // Checked before the object is made, so number 50000 is built and the next one fails. The
    // depth limits do not bound width: with ten children per object, five levels hold 11111
    // objects and a sixth brings them to 111111.
    if (++created > kMaxObjectsPerLoad)
      return Fail(path, "the load would create more than " + std::to_string(kMaxObjectsPerLoad) +
                            " objects (prefabs nested too widely?)");
    GameObject* go = world.CreateObject(name, parent);
    // Objects built under an existing parent are not listed, which InstantiatePrefab allows for
    // when it looks for its root.
    if (!parent) ctx.roots.push_back(go);

    if (rec.contains("tag")) {
      if (!rec["tag"].is_string()) return Fail(path, "field tag: expected a text");
      go->SetTag(rec["tag"].get<std::string>());
    }
    if (rec.contains("layer")) {
      int layer = 0;
      if (!ReadLayer(rec["layer"], layer)) return Fail(path, "field layer: expected 0..31 or a layer name");
      go->SetLayer(layer);
    }
    if (rec.contains("active")) {
      if (!rec["active"].is_boolean()) return Fail(path, "field active: expected true or false");
      go->SetActive(rec["active"].get<bool>());
    }
    if (rec.contains("transform")) {
      const Json& t = rec["transform"];
      if (!t.is_object()) return Fail(path, "field transform: expected an object");
      for (auto it = t.begin(); it != t.end(); ++it)
        if (it.key() != "position" && it.key() != "rotation" && it.key() != "scale")
          return Fail(path, "field transform." + it.key() + ": unknown field");
      // Once a transform is given, each part left out takes these defaults. All three are read
      // before the first is applied.
      Vector3 p{0, 0, 0}, r{0, 0, 0}, s{1, 1, 1};
      if (!ReadVec3(t, "position", p, path) || !ReadVec3(t, "rotation", r, path) || !ReadVec3(t, "scale", s, path)) return false;
      go->transform()->SetLocalPosition(p);
      go->transform()->SetLocalEulerAngles(r);
      go->transform()->SetLocalScale(s);
    }

    bool isCanvas = false;
    if (rec.contains("components")) {
      const Json& comps = rec["components"];
      if (!comps.is_array()) return Fail(path, "field components: expected an array");
      for (const Json& cr : comps) {
        if (!cr.is_object() || !cr.contains("type") || !cr["type"].is_string())
          return Fail(path, "field components: each component needs a \"type\"");
        std::string typeName = cr["type"].get<std::string>();
        // A type that is registered but has no factory gets the same message as an unknown one.
        const TypeInfo* type = TypeRegistry::Find(typeName);
        if (!type || !type->factory) return Fail(path, "unknown component type '" + typeName + "'");
        Component* c = world.AddComponent(go, *type);
        if (!c) return Fail(path, "component '" + typeName + "' could not be created");
        if (typeName == "Canvas") isCanvas = true;
        // These keys are handled before "fields", where "enabled" is accepted as well. If both are
        // given, the one inside "fields" is applied later and wins.
        for (auto it = cr.begin(); it != cr.end(); ++it) {
          const std::string& k = it.key();
          if (k == "type" || k == "fields" || k == "comment") continue;
          if (k == "enabled") {
            if (!it->is_boolean()) return Fail(path, "field " + typeName + ".enabled: expected true or false");
            c->SetEnabled(it->get<bool>());
            continue;
          }
          return Fail(path, "field " + typeName + "." + k + ": unknown key of a component record");
        }
        if (cr.contains("fields")) {
          const Json& fields = cr["fields"];
          if (!fields.is_object()) return Fail(path, "field " + typeName + ".fields: expected an object");
          for (auto it = fields.begin(); it != fields.end(); ++it) {
            const std::string& fname = it.key();
            // Set before the load call so that the context names the field being read; the error
            // messages below use it too.
            ctx.fieldName = typeName + "." + fname;
            if (fname == "enabled") {
              if (!it->is_boolean()) return Fail(path, "field " + ctx.fieldName + ": expected true or false");
              c->SetEnabled(it->get<bool>());
              continue;
            }
            const FieldInfo* f = type->FindField(fname);
            if (!f) return Fail(path, "field " + ctx.fieldName + ": unknown field of " + typeName);
            std::string err;
            if (!f->load(c, it.value(), ctx, err)) return Fail(path, "field " + ctx.fieldName + ": " + err);
          }
        }
      }
    }
    // Known only after the components are read. The canvas object itself counts, so with a Canvas
    // holding a Panel holding an Icon, all three get a rect even if no record mentions one.
    bool canvasBelow = underCanvas || isCanvas;
    if (rec.contains("rect") || canvasBelow) {
      RectTransform& rt = go->EnsureRect();
      if (rec.contains("rect") && !ReadRect(rec["rect"], rt, path)) return false;
    }
    if (rec.contains("children")) {
      const Json& kids = rec["children"];
      if (!kids.is_array()) return Fail(path, "field children: expected an array");
      for (const Json& k : kids)
        if (!Build(k, go, path, canvasBelow, depth + 1)) return false;
    }
    return true;
  }
};

}  // namespace

std::optional<Json> SceneLoader::ReadJsonFile(const std::string& path, std::string& error) {
  size_t budget = kMaxValuesPerLoad;
  auto doc = ReadWithin(path, budget, error);
  if (!doc) error = OneLine(error);
  return doc;
}

bool SceneLoader::Instantiate(Engine& engine, const Json& doc, const std::string& file, std::string& error,
                              bool replacing) {
  World& world = engine.world();
  LoadContext ctx(&engine, replacing);
  Builder b{engine, world, ctx, file, {}, 0, kMaxValuesPerLoad, {}};
  // What the scene itself holds leaves the rest for its prefabs.
  const size_t own = CountValues(doc);
  b.valueBudget = own < kMaxValuesPerLoad ? kMaxValuesPerLoad - own : 0;
  world.BeginLoad();
  bool ok = true;
  if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array()) {
    b.error = file + ": a scene is an object with an \"objects\" array";
    ok = false;
  } else {
    for (const Json& rec : doc["objects"])
      if (!b.Build(rec, nullptr, "", false, 0)) {
        ok = false;
        break;
      }
  }
  if (ok) {
    std::string err, where;
    if (!ctx.RunDeferred(err, where)) {
      b.error = file + ": object " + where + ": " + err;
      ok = false;
    }
  }
  if (!ok) {
    world.DiscardLoad();
    error = OneLine(b.error);
    return false;
  }
  return true;
}

// Closes the load that Instantiate opened, so it belongs after a successful Instantiate only.
void SceneLoader::Wake(Engine& engine) { engine.world().EndLoad(true); }

bool SceneLoader::LoadAdditive(Engine& engine, const std::string& path, std::string& error) {
  auto doc = ReadJsonFile(path, error);
  if (!doc) return false;
  if (!Instantiate(engine, *doc, path, error)) return false;
  Wake(engine);
  return true;
}

GameObject* SceneLoader::InstantiatePrefab(Engine& engine, std::string_view prefabPath, GameObject* parent,
                                           std::string& error) {
  Json doc = Json::object({{"objects", Json::array({Json::object({{"prefab", std::string(prefabPath)}})})}});
  World& world = engine.world();
  LoadContext ctx(&engine);
  Builder b{engine, world, ctx, std::string(prefabPath), {}, 0, kMaxValuesPerLoad, {}};
  world.BeginLoad();
  std::string parentPath = parent ? ObjectPath(parent) : "";
  bool ok = b.Build(doc["objects"][0], parent, parentPath, parent && parent->rect(), 0);
  std::string err, where;
  if (ok && !ctx.RunDeferred(err, where)) {
    b.error = std::string(prefabPath) + ": object " + where + ": " + err;
    ok = false;
  }
  if (!ok) {
    world.DiscardLoad();
    error = OneLine(b.error);
    return nullptr;
  }
  GameObject* root = ctx.roots.empty() ? nullptr : ctx.roots.front();
  if (parent && !root) {
    // Built under a parent: the new object is the parent's last child.
    root = parent->transform()->GetChild(parent->transform()->childCount() - 1)->gameObject();
  }
  world.EndLoad(true);
  return root;
}

}  // namespace hb
