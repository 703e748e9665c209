/*
 * Builds a two-pane ImGui window from the live scene each frame. Draw walks the world's roots
 * through Tree, where a click sets selected_, and then passes the selected object to Details, so a
 * new pick shows in the same frame. Only the selection and the open flag last between frames.
 * Component fields are reached through their type's field list, so Field can read and write
 * components whose classes it does not know.
 */
#include "app/Inspector.h"

#include <imgui.h>

#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/core/LoadContext.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeInfo.h"
#include "engine/core/World.h"

namespace hb {

namespace {

// One field: numbers and switches edited in place, the rest shown.
void Field(Component* c, const FieldInfo& f) {
  // The value is fetched anew each frame and written back only when a widget reports a change. The
  // integer test must precede is_number, which is also true for integers and would turn them into
  // float drags.
  Json v = f.Value(c);
  ImGui::PushID(f.name.c_str());
  std::string err;
  LoadContext ctx;
  if (v.is_boolean()) {
    bool b = v.get<bool>();
    if (ImGui::Checkbox(f.name.c_str(), &b)) f.load(c, Json(b), ctx, err);
  } else if (v.is_number_integer()) {
    int i = v.get<int>();
    if (ImGui::InputInt(f.name.c_str(), &i)) f.load(c, Json(i), ctx, err);
  } else if (v.is_number()) {
    float x = v.get<float>();
    if (ImGui::DragFloat(f.name.c_str(), &x, 0.05f)) f.load(c, Json(x), ctx, err);
  } else {
    std::string shown = v.is_string() ? v.get<std::string>() : v.dump();
    // Long values are cut to 160 bytes: 157 of the text and three dots.
    if (shown.size() > 160) shown = shown.substr(0, 157) + "...";
    // Names and values go in as arguments, not as the format, since they may contain percent
    // signs.
    ImGui::TextWrapped("%s: %s", f.name.c_str(), shown.c_str());
  }
  // The error is local to this call, so a message shows only in the frame of the edit that caused
  // it.
  if (!err.empty()) ImGui::TextColored(ImVec4(1, 0.4f, 0.4f, 1), "%s", err.c_str());
  ImGui::PopID();
}

}  // namespace

void Inspector::Select(GameObject* go) { selected_ = Ref<GameObject>(go); }

void Inspector::Tree(GameObject* go) {
  // An object waiting to be destroyed is left out together with its whole subtree.
  if (go->destroyRequested()) return;
  ImGuiTreeNodeFlags flags = ImGuiTreeNodeFlags_OpenOnArrow | ImGuiTreeNodeFlags_SpanAvailWidth;
  if (go->transform()->childCount() == 0) flags |= ImGuiTreeNodeFlags_Leaf;
  if (selected_.get() == go) flags |= ImGuiTreeNodeFlags_Selected;
  // The grey covers this row alone; it is popped before the children are drawn, and each of them
  // chooses its own colour.
  if (!go->activeInHierarchy()) ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(0.55f, 0.55f, 0.55f, 1));
  // The object's address serves as the ID, so siblings with the same name open and close
  // separately.
  bool openNode = ImGui::TreeNodeEx(static_cast<void*>(go), flags, "%s", go->name().c_str());
  if (!go->activeInHierarchy()) ImGui::PopStyleColor();
  // These queries refer to the last item drawn, so they must run before the children. A click on
  // the arrow only expands the row and leaves the selection alone.
  if (ImGui::IsItemClicked() && !ImGui::IsItemToggledOpen()) selected_ = Ref<GameObject>(go);
  // TreePop may be called only for an open node.
  if (!openNode) return;
  for (Transform* t : go->transform()->children()) Tree(t->gameObject());
  ImGui::TreePop();
}

void Inspector::Details(GameObject* go) {
  bool active = go->activeSelf();
  if (ImGui::Checkbox(go->name().c_str(), &active)) go->SetActive(active);
  ImGui::TextDisabled("tag %s, layer %d", go->tag().c_str(), go->layer());
  Transform* t = go->transform();
  Vector3 p = t->localPosition();
  // The widget edits three floats starting at x, which relies on x, y and z lying next to each
  // other.
  if (ImGui::DragFloat3("position", &p.x, 0.1f)) t->SetLocalPosition(p);
  Vector3 s = t->localScale();
  if (ImGui::DragFloat3("scale", &s.x, 0.01f)) t->SetLocalScale(s);
  for (const auto& owned : go->components()) {
    Component* c = owned.get();
    const TypeInfo& type = c->type();
    // The enable boxes all share one label, and two components may have the same type; the address
    // keeps their widgets apart.
    ImGui::PushID(c);
    bool on = c->enabled();
    if (ImGui::Checkbox("##enabled", &on)) c->SetEnabled(on);
    ImGui::SameLine();
    if (ImGui::CollapsingHeader(type.name.c_str(), ImGuiTreeNodeFlags_DefaultOpen))
      for (const FieldInfo& f : type.fields) Field(c, f);
    ImGui::PopID();
  }
}

void Inspector::Draw(Engine& engine) {
  if (!open_) return;
  ImGui::SetNextWindowSize(ImVec2(720, 560), ImGuiCond_FirstUseEver);
  ImGui::SetNextWindowPos(ImVec2(20, 20), ImGuiCond_FirstUseEver);
  // Begin returns false while the window is collapsed, yet End is still required. The window's
  // close button clears open_, the flag that Toggle flips.
  if (!ImGui::Begin("Inspector (F1)", &open_)) {
    ImGui::End();
    return;
  }
  ImGui::BeginChild("hierarchy", ImVec2(260, 0), true);
  for (GameObject* root : engine.world().roots()) Tree(root);
  ImGui::EndChild();
  ImGui::SameLine();
  ImGui::BeginChild("details", ImVec2(0, 0), true);
  if (GameObject* go = selected_.get()) Details(go);
  else ImGui::TextDisabled("Pick an object in the hierarchy.");
  ImGui::EndChild();
  ImGui::End();
}

}  // namespace hb
