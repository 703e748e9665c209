// Declarations of the engine's core types, for headers that only name them
// (pointers, references, Ref<T> members, signatures). Code that uses one
// includes its own header.
#pragma once

#include <cstdint>

namespace hb {

class Object;
class Component;
class GameObject;
class Transform;
struct RectTransform;
class World;
class Engine;
class LoadContext;
class Task;
struct TypeInfo;
struct FieldInfo;
struct MethodInfo;
template <class T>
class Ref;
template <class T>
class TypeBuilder;

using CoroutineId = uint64_t;

// Conversion between a document value and a field type: defined for the
// common types in FieldCodec.h; a type of its own declares its conversion
// beside it (Load and Save, bodies in its .cpp).
template <class T, class = void>
struct FieldCodec;

}  // namespace hb
