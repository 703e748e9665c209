// Explicit registration. Each module has one `void Register<Module>(Registry&)`
// (in its <Module>Module.cpp) that names its component types, static fields,
// services, scenario steps and asset loaders. A binary calls the registrations
// of the modules it links, in dependency order; for the game, the tests and
// the benchmarks CMake writes that call list from the hb_module lines
// (RegisterLinkedModules). Nothing registers itself, so a binary links only
// what it names. Included by .cpp files only.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/Engine.h"
#include "engine/core/ScenarioSteps.h"
#include "engine/core/TypeBuilder.h"

namespace hb {

class Registry {
 public:
  // True the first time `module` registers in this process; its registration
  // returns at once otherwise, so a second call changes nothing.
  bool Begin(std::string_view module);
  // Modules registered so far, in order.
  static std::vector<std::string> Modules();

  // A component or record type declared with HB_COMPONENT / HB_REGISTER.
  template <class T>
  Registry& Type() {
    (void)T::StaticType();
    return *this;
  }

  // A static variable scenarios may read and write by name, plain and as
  // "Owner.name".
  template <class V>
  Registry& StaticField(std::string_view owner, std::string name, V& var) {
    StaticFields::Add({std::move(name),
                       [&var](const Json& v, std::string& err) {
                         LoadContext ctx;
                         return FieldCodec<V>::Load(v, var, ctx, err);
                       },
                       [&var](Json& out) { FieldCodec<V>::Save(var, out); }},
                      owner);
    return *this;
  }
  Registry& StaticField(std::string_view owner, StaticFieldInfo info) {
    StaticFields::Add(std::move(info), owner);
    return *this;
  }

  // A service every new engine gets; engines install them by `order`
  // (lower first; equal keys in registration order).
  Registry& Service(int order, ServiceRegistry::Installer install) {
    ServiceRegistry::Add(order, install);
    return *this;
  }

  Registry& Step(std::string_view words, std::string_view usage, ScenarioStepFn fn) {
    ScenarioSteps::Add(words, usage, fn);
    return *this;
  }

  template <class A>
  Registry& Loader(Assets::Loader loader) {
    Assets::RegisterLoader<A>(std::move(loader));
    return *this;
  }
};

// Written by CMake for each executable: the registrations of the modules it
// links, in dependency order.
void RegisterLinkedModules(Registry& registry);
// The same with a registry of its own, for mains that need nothing else.
void RegisterLinkedModules();

}  // namespace hb
