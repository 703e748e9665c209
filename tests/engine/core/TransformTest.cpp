#include <gtest/gtest.h>

#include "engine/core/Reflection.h"
#include "engine/core/TypeBuilder.h"
#include "engine/core/World.h"
#include "support/TestEngine.h"

namespace hb {
namespace {

void ExpectAt(const Transform* t, Vector3 want, const char* when) {
  Vector3 p = t->position();
  EXPECT_NEAR(p.x, want.x, 1e-4f) << when;
  EXPECT_NEAR(p.y, want.y, 1e-4f) << when;
  EXPECT_NEAR(p.z, want.z, 1e-4f) << when;
}

// World values are kept between reads and marked stale from above; a part
// left unread while its parent moves again and again must still follow,
// and so must one read in between or hung under the moving parent later.
TEST(TransformCache, PartsFollowTheirParentWhetherOrNotReadInBetween) {
  test::TestEngine t;
  World& w = t.world();
  GameObject* body = w.CreateObject("Body");
  GameObject* leg = w.CreateObject("Leg", body);
  GameObject* hoof = w.CreateObject("Hoof", leg);
  GameObject* tail = w.CreateObject("Tail", body);
  leg->transform()->SetLocalPosition({1, 0, 0});
  hoof->transform()->SetLocalPosition({0, -1, 0});
  tail->transform()->SetLocalPosition({0, 0, -1});

  for (int i = 1; i <= 3; ++i) {  // the parts stay unread, the body is read
    body->transform()->SetPosition({static_cast<float>(i), 0, 0});
    ExpectAt(body->transform(), {static_cast<float>(i), 0, 0}, "body");
  }
  ExpectAt(hoof->transform(), {4, -1, 0}, "unread through three moves");

  body->transform()->SetPosition({10, 0, 0});
  ExpectAt(leg->transform(), {11, 0, 0}, "read right after the move");
  body->transform()->SetPosition({20, 0, 0});
  ExpectAt(body->transform(), {20, 0, 0}, "body");
  body->transform()->SetPosition({30, 0, 0});
  ExpectAt(tail->transform(), {30, 0, -1}, "the sibling never read before");
  ExpectAt(hoof->transform(), {31, -1, 0}, "below a part read earlier");

  // A part read (so up to date) joins a parent whose parts are all stale.
  GameObject* rider = w.CreateObject("Rider");
  rider->transform()->SetPosition({0, 2, 0});
  ExpectAt(rider->transform(), {0, 2, 0}, "rider alone");
  body->transform()->SetPosition({40, 0, 0});
  rider->transform()->SetParent(body->transform(), false);
  body->transform()->SetPosition({50, 0, 0});
  ExpectAt(rider->transform(), {50, 2, 0}, "rider mounted");
  uint32_t v = rider->transform()->worldVersion();
  body->transform()->SetPosition({60, 0, 0});
  EXPECT_NE(rider->transform()->worldVersion(), v);

  // A root answers position reads without its matrix; the matrix asked for
  // later must still be the latest pose, turned and scaled.
  Transform* b = body->transform();
  ExpectAt(b, {60, 0, 0}, "body before the turn");
  b->SetRotation(math::AngleAxis(90, math::kUp));
  b->SetLocalScale({2, 2, 2});
  ExpectAt(b, {60, 0, 0}, "body turned");
  Vector3 p = b->TransformPoint({0, 0, 1});
  EXPECT_NEAR(p.x, 62, 1e-4f);
  EXPECT_NEAR(p.z, 0, 1e-4f);
  EXPECT_NEAR(b->localToWorldMatrix()[3].x, 60, 1e-4f);
  ExpectAt(leg->transform(), {60, 0, -2}, "leg of the turned body");
}

// Components live in storage of their own type; a class derived from one
// without a type of its own has another size and must take the general heap.
class PoolProbe : public Component {
  HB_COMPONENT(PoolProbe)
 public:
  int value = 7;
};
HB_REGISTER_EAGER(PoolProbe) { t.Field("value", &PoolProbe::value); }

class LargerProbe : public PoolProbe {
 public:
  char extra[200] = {};
};

TEST(ComponentStorage, FreedSlotsAreReusedAndDerivedSizesStayApart) {
  std::vector<std::unique_ptr<Component>> keep;
  for (int i = 0; i < 200; ++i) keep.push_back(std::make_unique<PoolProbe>());  // past one block
  for (size_t i = 1; i < keep.size(); ++i) EXPECT_NE(keep[i].get(), keep[i - 1].get());
  Component* freed = keep[5].get();
  keep[5].reset();
  keep[5] = std::make_unique<PoolProbe>();
  EXPECT_EQ(keep[5].get(), freed);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(keep[5].get()) % 64, 0u);

  std::unique_ptr<Component> big = std::make_unique<LargerProbe>();
  static_cast<LargerProbe*>(big.get())->extra[199] = 1;  // ASan: all of it is ours
  EXPECT_EQ(static_cast<PoolProbe*>(big.get())->value, 7);
  big.reset();  // freed by size, not into the pool
  for (auto& k : keep) EXPECT_EQ(static_cast<PoolProbe*>(k.get())->value, 7);
}

}  // namespace
}  // namespace hb
