#include "engine/ui/UiLayout.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeInfo.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace hb {

namespace {

// An object's own space: its rectangle around its pivot at (0, 0), and the
// mapping of that space to the screen (screen = origin + scale * p).
struct Frame {
  UiRect local;
  Vector2 origin{0, 0};
  Vector2 scale{1, 1};

  UiRect OnScreen() const {
    Vector2 a = origin + scale * local.min();
    Vector2 b = origin + scale * local.max();
    Vector2 lo = glm::min(a, b), hi = glm::max(a, b);
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
  }
};

// Objects made at run time under a canvas may have no rect yet: they stretch.
const RectTransform& RectOf(const GameObject* go) {
  static const RectTransform kStretch{};
  const RectTransform* r = const_cast<GameObject*>(go)->rect();  // rect() has no const form
  return r ? *r : kStretch;
}

Frame RootFrame(const Canvas& canvas, Vector2 screen) {
  float s = canvas.ScaleFactor(screen);
  Frame f;
  f.local = {0, 0, screen.x / s, screen.y / s};
  f.scale = {s, s};
  return f;
}

Frame ChildFrame(const Frame& parent, const GameObject* child) {
  const RectTransform& rt = RectOf(child);
  UiRect r = UiLayout::Place(rt, parent.local);
  Vector2 pivotAt = r.min() + r.size() * rt.pivot;
  Vector3 s3 = child->transform()->localScale();
  Frame f;
  f.local = {-r.width * rt.pivot.x, -r.height * rt.pivot.y, r.width, r.height};
  f.origin = parent.origin + parent.scale * pivotAt;
  f.scale = parent.scale * Vector2{s3.x, s3.y};
  return f;
}

// What a component is to the UI, from its registered type and its bases:
// pointer compares only, since drawing walks every widget each frame.
struct Kinds {
  const TypeInfo* image = &Image::StaticType();
  const TypeInfo* text = &Text::StaticType();
  const TypeInfo* graphic = &Graphic::StaticType();
  const TypeInfo* button = &Button::StaticType();
  const TypeInfo* field = &InputField::StaticType();
  const TypeInfo* slider = &Slider::StaticType();

  enum What { kOther, kImage, kText, kGraphic, kButton, kField, kSlider };
  What Of(const Component* c) const {
    for (const TypeInfo* t = &c->type(); t; t = t->base) {
      if (t == image) return kImage;
      if (t == text) return kText;
      if (t == graphic) return kGraphic;
      if (t == button) return kButton;
      if (t == field) return kField;
      if (t == slider) return kSlider;
    }
    return kOther;
  }
};

struct Collector {
  std::vector<UiDrawItem>& out;
  Kinds kinds{};
  int sortingOrder = 0;
  uint32_t sequence = 0;

  void Emit(UiDrawItem::Kind kind, const Component* c, GameObject* go, const UiRect& r, bool target, float scale) {
    UiDrawItem& item = out.emplace_back();
    item.kind = kind;
    item.widget = c;
    item.object = go;
    item.rect = r;
    item.scale = scale;
    item.raycastTarget = target;
    item.sortingOrder = sortingOrder;
    item.sequence = sequence++;
  }

  void Widgets(GameObject* go, const Frame& f) {
    const auto& comps = go->components();
    if (comps.empty()) return;
    bool graphic = false;
    for (const auto& c : comps) {
      Kinds::What w = kinds.Of(c.get());
      graphic = graphic || w == Kinds::kImage || w == Kinds::kText || w == Kinds::kGraphic;
    }
    UiRect r = f.OnScreen();
    // Text and outlines grow and shrink with their objects' scale, not only
    // with the canvas's.
    const float scale = std::min(std::abs(f.scale.x), std::abs(f.scale.y));
    for (const auto& owned : comps) {
      Component* c = owned.get();
      if (!c->enabled()) continue;
      switch (kinds.Of(c)) {
        case Kinds::kImage: Emit(UiDrawItem::Kind::Image, c, go, r, static_cast<Graphic*>(c)->raycastTarget, scale); break;
        case Kinds::kText: Emit(UiDrawItem::Kind::Text, c, go, r, static_cast<Graphic*>(c)->raycastTarget, scale); break;
        // A widget without any graphic of its own still takes presses on its rectangle.
        case Kinds::kButton: Emit(UiDrawItem::Kind::Button, c, go, r, !graphic, scale); break;
        case Kinds::kField: Emit(UiDrawItem::Kind::InputField, c, go, r, !graphic, scale); break;
        case Kinds::kSlider: Emit(UiDrawItem::Kind::Slider, c, go, r, !graphic, scale); break;
        default: break;
      }
    }
  }

  void Tree(GameObject* go, const Frame& f) {
    // Scaled to nothing (a hidden promotion icon, say): neither it nor
    // anything under it is drawn or takes a press.
    if (f.scale.x == 0 || f.scale.y == 0) return;
    Widgets(go, f);
    for (Transform* t : go->transform()->children()) {
      GameObject* child = t->gameObject();
      if (!child->activeInHierarchy() || child->destroyRequested()) continue;
      Tree(child, ChildFrame(f, child));
    }
  }

  // Canvases may sit below plain objects; a canvas's own subtree is UI.
  void Find(GameObject* go, Vector2 screen) {
    if (!go->activeInHierarchy() || go->destroyRequested()) return;
    if (const Canvas* c = go->GetComponent<Canvas>()) {
      if (!c->enabled()) return;
      sortingOrder = c->sortingOrder;
      Tree(go, RootFrame(*c, screen));
      return;
    }
    for (Transform* t : go->transform()->children()) Find(t->gameObject(), screen);
  }
};

}  // namespace

UiRect UiLayout::Place(const RectTransform& rect, const UiRect& parent) {
  Vector2 aMin = parent.min() + rect.anchorMin * parent.size();
  Vector2 aMax = parent.min() + rect.anchorMax * parent.size();
  Vector2 size = (aMax - aMin) + rect.sizeDelta;
  // anchoredPosition places the pivot relative to the anchors' point under the pivot.
  Vector2 pivotAt = aMin + (aMax - aMin) * rect.pivot + rect.anchoredPosition;
  return {pivotAt.x - size.x * rect.pivot.x, pivotAt.y - size.y * rect.pivot.y, size.x, size.y};
}

std::optional<UiRect> UiLayout::ScreenRect(const GameObject* object, Vector2 screen) {
  // The outermost canvas above the object decides, as it does for drawing.
  const GameObject* root = nullptr;
  for (const Transform* t = object->transform(); t; t = t->parent())
    if (t->gameObject()->GetComponent<Canvas>()) root = t->gameObject();
  if (!root || !root->GetComponent<Canvas>()->enabled()) return std::nullopt;
  const GameObject* chain[64];
  size_t n = 0;
  for (const Transform* t = object->transform(); t->gameObject() != root; t = t->parent()) {
    if (n == std::size(chain)) return std::nullopt;  // deeper than any real UI
    chain[n++] = t->gameObject();
  }
  Frame f = RootFrame(*root->GetComponent<Canvas>(), screen);
  while (n > 0) f = ChildFrame(f, chain[--n]);
  return f.OnScreen();
}

void UiLayout::Collect(World& world, Vector2 screen, std::vector<UiDrawItem>& out) {
  out.clear();
  Collector c{out};
  for (GameObject* root : world.roots()) c.Find(root, screen);
  std::sort(out.begin(), out.end(), [](const UiDrawItem& a, const UiDrawItem& b) {
    return a.sortingOrder != b.sortingOrder ? a.sortingOrder < b.sortingOrder : a.sequence < b.sequence;
  });
}

GameObject* UiLayout::Raycast(const std::vector<UiDrawItem>& items, Vector2 point) {
  for (auto it = items.rbegin(); it != items.rend(); ++it)
    if (it->raycastTarget && it->rect.Contains(point)) return it->object;
  return nullptr;
}

}  // namespace hb
