#include "engine/ui/EventSystem.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/InputService.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiLayout.h"

namespace hb {

void InstallUiService(Engine& engine) { engine.Provide(std::make_shared<EventSystem>(engine)); }

GameObject* EventSystem::RaycastAt(Vector2 screen) {
  UiLayout::Collect(engine_.world(), screen_, items_);
  return UiLayout::Raycast(items_, screen);
}

GameObject* EventSystem::HandlerOf(GameObject* hit) {
  for (Transform* t = hit ? hit->transform() : nullptr; t; t = t->parent()) {
    GameObject* g = t->gameObject();
    if (g->GetComponent<Selectable>() || g->GetComponent<EventTrigger>()) return g;
  }
  return nullptr;
}

EventSystem::Pointer* EventSystem::Slot(int pointerId, bool create) {
  for (Pointer& p : pointers_)
    if (p.down && p.id == pointerId) return &p;
  if (!create) return nullptr;
  for (Pointer& p : pointers_)
    if (!p.down) {
      p = Pointer{pointerId, true, {}};
      return &p;
    }
  return nullptr;
}

InputField* EventSystem::focusedField() const { return static_cast<InputField*>(focused_.get()); }

void EventSystem::Focus(InputField* field) {
  InputField* current = focusedField();
  if (current == field) return;
  focused_ = field;
  if (current) current->EndEdit();
}

namespace {
void DragSlider(GameObject* handler, Vector2 screen, Vector2 screenSize) {
  Slider* s = handler ? handler->GetComponent<Slider>() : nullptr;
  if (!s || !s->IsInteractable()) return;
  auto r = UiLayout::ScreenRect(handler, screenSize);
  if (r && r->width > 0) s->SetNormalizedValue((screen.x - r->x) / r->width);
}
}  // namespace

void EventSystem::PointerDown(int pointerId, Vector2 screen) {
  Pointer* p = Slot(pointerId, true);
  if (!p) return;
  GameObject* handler = HandlerOf(RaycastAt(screen));
  // A widget that cannot be used swallows the press whole.
  if (Selectable* sel = handler ? handler->GetComponent<Selectable>() : nullptr; sel && !sel->IsInteractable())
    handler = nullptr;
  p->pressed = handler;
  InputField* field = handler ? handler->GetComponent<InputField>() : nullptr;
  Focus(field);
  if (!handler) return;
  if (auto* trigger = handler->GetComponent<EventTrigger>(); trigger && trigger->isActiveAndEnabled())
    trigger->onPointerDown.Invoke();
  DragSlider(handler, screen, screen_);
}

void EventSystem::PointerDrag(int pointerId, Vector2 screen) {
  if (Pointer* p = Slot(pointerId, false)) DragSlider(p->pressed.get(), screen, screen_);
}

void EventSystem::PointerUp(int pointerId, Vector2 screen, bool canceled) {
  Pointer* p = Slot(pointerId, false);
  if (!p) return;
  GameObject* pressed = p->pressed.get();
  *p = Pointer{};
  if (!pressed) return;
  if (auto* trigger = pressed->GetComponent<EventTrigger>(); trigger && trigger->isActiveAndEnabled())
    trigger->onPointerUp.Invoke();
  if (canceled || HandlerOf(RaycastAt(screen)) != pressed) return;
  if (Button* b = pressed->GetComponent<Button>()) b->OnPointerClick();
}

void EventSystem::Typing() {
  InputField* field = focusedField();
  if (!field) return;
  if (!field->IsInteractable()) {
    Focus(nullptr);
    return;
  }
  const InputService* in = engine_.Get<InputService>();
  if (!in->inputString().empty()) field->AppendInput(in->inputString());
  if (in->GetKeyDown(KeyCode::Backspace)) field->DeleteLastCharacter();
  if (in->GetKeyDown(KeyCode::Return)) Focus(nullptr);
}

void EventSystem::FrameBegin() {
  const InputService* in = engine_.Get<InputService>();
  if (!in) return;

  // Keys typed in the frame a press moves the focus were typed before it:
  // the last letter and a quick tap on OK must not lose the letter.
  Typing();

  // The mouse: every press and release since the last frame, in order and
  // where each happened, so that clicks faster than a frame, or followed by
  // a move within it, land on what was under the pointer at the time.
  const bool held = in->GetKey(KeyCode::Mouse0);
  const Vector2 at = in->mousePosition();
  for (int i = 0; i < in->clickEdgeCount(); ++i) {
    InputService::ClickEdge e = in->clickEdge(i);
    if (e.down)
      PointerDown(kMousePointer, e.position);
    else
      PointerUp(kMousePointer, e.position);
  }
  // More edges than were kept: end in the button's real state.
  if (!held && Slot(kMousePointer, false)) PointerUp(kMousePointer, at);
  if (held && in->clickEdgeCount() == 0) PointerDrag(kMousePointer, at);

  for (int i = 0; i < in->touchCount(); ++i) {
    Touch t = in->GetTouch(i);
    switch (t.phase) {
      case TouchPhase::Began: PointerDown(t.fingerId, t.position); break;
      case TouchPhase::Moved: PointerDrag(t.fingerId, t.position); break;
      case TouchPhase::Stationary: break;
      case TouchPhase::Ended: PointerUp(t.fingerId, t.position); break;
      case TouchPhase::Canceled: PointerUp(t.fingerId, t.position, true); break;
    }
  }
}

}  // namespace hb
