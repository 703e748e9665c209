// A call wired in a scene file: target component, operation and optional
// argument (button clicks, animation events).
#pragma once

#include <string>

#include "engine/core/MethodArg.h"
#include "engine/core/Object.h"

namespace hb {

class Component;
struct MethodInfo;

struct PersistentCall {
  Ref<Component> target;
  const MethodInfo* method = nullptr;
  MethodArg arg;
  std::string targetPath;  // as written, for messages and checks
  std::string methodName;

  // Calls the operation if the target still lives.
  void Invoke() const;
};

}  // namespace hb
