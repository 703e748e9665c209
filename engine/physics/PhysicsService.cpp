#include "engine/physics/PhysicsService.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/CharacterMotor.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/Terrain.h"

namespace hb {

void InstallPhysicsService(Engine& engine) { engine.Provide(std::make_shared<PhysicsService>(engine)); }

namespace {

const Quaternion kLevel(1.0f, 0.0f, 0.0f, 0.0f);

Quaternion PoseRotation(const Collider& c) { return c.followsRotation() ? c.transform()->rotation() : kLevel; }

// Destroyed at the end of this frame, itself or with an ancestor.
bool GoingAway(const GameObject* go) {
  for (const Transform* t = go->transform(); t; t = t->parent())
    if (t->gameObject()->destroyRequested()) return true;
  return false;
}

}  // namespace

PhysicsService::PhysicsService(Engine& engine) : engine_(engine) {
  colliders_.reserve(256);
  scratch_.reserve(64);
  unheard_.reserve(16);
}

// The engine drops its objects (without callbacks) before its services, so
// the collider list may hold freed components by now: leave it untouched.
PhysicsService::~PhysicsService() = default;

PhysicsService* PhysicsService::Of(Engine& engine) { return engine.Get<PhysicsService>(); }

Collider* PhysicsService::ColliderOf(ColliderHandle h) const {
  // A live handle means a live component: it is destroyed with it.
  return world_.IsValid(h) ? static_cast<Collider*>(world_.Owner(h)) : nullptr;
}

void PhysicsService::Resolve(const RayHit& in, RaycastHit& out) const {
  out = RaycastHit{};
  out.point = in.point;
  out.normal = in.normal;
  out.distance = in.distance;
  out.triangleIndex = in.triangleIndex;
  if (Collider* c = ColliderOf(in.collider)) {
    out.collider = c;
    out.gameObject = c->gameObject();
    out.transform = c->transform();
    out.rigidbody = c->attachedRigidbody();
  }
}

Terrain* PhysicsService::activeTerrain() const {
  for (const Ref<Terrain>& t : terrains_)
    if (Terrain* terrain = t.get(); terrain && terrain->gameObject()->activeInHierarchy()) return terrain;
  return nullptr;
}

void PhysicsService::AddTerrain(Terrain& t) {
  std::erase_if(terrains_, [](const Ref<Terrain>& r) { return !r; });
  if (std::find(terrains_.begin(), terrains_.end(), &t) == terrains_.end()) terrains_.emplace_back(&t);
}

void PhysicsService::RemoveTerrain(Terrain& t) {
  std::erase_if(terrains_, [&](const Ref<Terrain>& r) { return !r || r.get() == &t; });
}

// ---------------------------------------------------------------------------
// Colliders and bodies

BodyDesc PhysicsService::BodyFor(const Collider& c) const {
  if (c.kinematicHost_) return BodyDesc{BodyType::Kinematic};
  const Rigidbody* rb = c.body_.get();
  if (!rb) return BodyDesc{BodyType::Static};
  BodyDesc d{rb->isKinematic ? BodyType::Kinematic : BodyType::Dynamic, rb->mass, rb->useGravity, rb->freezeRotation};
  // One collider carries the simulated body; the rest ride along with the object.
  if (d.type == BodyType::Dynamic && !c.carriesBody_) d.type = BodyType::Kinematic;
  return d;
}

Rigidbody* PhysicsService::ActiveBody(const GameObject& go) {
  Rigidbody* rb = go.GetComponent<Rigidbody>();
  return rb && rb->active_ ? rb : nullptr;
}

bool PhysicsService::HasMotor(const GameObject& go) {
  for (const auto& k : go.components())
    if (auto* m = dynamic_cast<const CharacterMotor*>(k.get()); m && m->listed_) return true;
  return false;
}

void PhysicsService::Rebind(GameObject& go) {
  Rigidbody* rb = ActiveBody(go);
  bool motor = HasMotor(go);
  const GameObject* host = rb || motor ? &go : nullptr;
  // Nothing here: a body or motor higher up carries these colliders along.
  bool inherited = false;
  if (!host) {
    for (Transform* t = go.transform()->parent(); t && !inherited; t = t->parent()) {
      GameObject& up = *t->gameObject();
      if ((rb = ActiveBody(up)) || (motor = HasMotor(up))) {
        inherited = true;
        host = &up;
      }
    }
  }
  uint32_t group = host ? GroupOf(*host) : 0;

  std::vector<Collider*> colliders = go.GetComponents<Collider>();
  // The body goes on the first enabled solid collider, else the first enabled one.
  Collider* carrier = nullptr;
  if (rb && !inherited) {
    for (Collider* c : colliders)
      if (c->listed_ && !c->isTrigger && !carrier) carrier = c;
    for (Collider* c : colliders)
      if (c->listed_ && !carrier) carrier = c;
  }

  for (Collider* c : colliders) {
    c->body_ = rb;
    c->carriesBody_ = c == carrier;
    c->kinematicHost_ = motor;
    c->group_ = group;
    if (c->handle_) {
      world_.SetGroup(c->handle_, group);
      BodyDesc body = BodyFor(*c);
      if (!(body == c->syncedBody_)) {
        world_.SetBody(c->handle_, body);
        c->syncedBody_ = body;
      }
    }
  }
  if (rb && !inherited) {
    rb->collider_ = carrier;
    if (carrier && carrier->handle_ && rb->hasPendingVelocity_ && carrier->syncedBody_.type == BodyType::Dynamic) {
      world_.SetVelocity(carrier->handle_, rb->pendingVelocity_);
      rb->hasPendingVelocity_ = false;
    }
  }
}

uint32_t PhysicsService::GroupOf(const GameObject& host) {
  auto [it, fresh] = groups_.try_emplace(&host, nextGroup_);
  if (fresh) ++nextGroup_;
  return it->second;
}

void PhysicsService::BodyChanged(GameObject& go) {
  Rebind(go);
  for (Transform* t : go.transform()->children()) BodyChanged(*t->gameObject());
}

void PhysicsService::Create(Collider& c) {
  Transform* t = c.transform();
  Vector3 scale = t->lossyScale();
  c.builtKey_ = c.Key(scale);
  ColliderDesc d;
  if (!c.BuildShape(scale, d.shape, d.centre)) return;  // tried again when its key changes
  d.position = t->position();
  d.rotation = PoseRotation(c);
  d.layer = c.gameObject()->layer();
  d.isTrigger = c.isTrigger;
  d.owner = &c;
  d.group = c.group_;
  d.body = BodyFor(c);
  c.handle_ = world_.CreateCollider(d);
  c.syncedLayer_ = d.layer;
  c.syncedTrigger_ = d.isTrigger;
  c.syncedBody_ = d.body;
  c.poseSynced_ = false;
  Rigidbody* rb = c.body_.get();
  if (c.handle_ && rb && c.carriesBody_ && rb->hasPendingVelocity_ && d.body.type == BodyType::Dynamic) {
    world_.SetVelocity(c.handle_, rb->pendingVelocity_);
    rb->hasPendingVelocity_ = false;
  }
}

void PhysicsService::Enable(Collider& c) {
  if (!c.listed_) {
    colliders_.push_back(&c);
    c.listed_ = true;
  }
  // A motor moves everything below it; any other collider only changes
  // which collider of its own object carries the body.
  if (dynamic_cast<CharacterMotor*>(&c)) BodyChanged(*c.gameObject());
  else Rebind(*c.gameObject());
  if (!c.handle_) {
    Create(c);
  } else {
    world_.SetEnabled(c.handle_, true);
    Sync(c);
  }
}

void PhysicsService::Disable(Collider& c) {
  if (c.handle_) world_.SetEnabled(c.handle_, false);
  if (c.listed_) {
    std::erase(colliders_, &c);
    c.listed_ = false;
  }
  if (dynamic_cast<CharacterMotor*>(&c)) BodyChanged(*c.gameObject());
  else Rebind(*c.gameObject());
}

void PhysicsService::Destroyed(Collider& c) {
  if (c.listed_) Disable(c);
  if (!c.handle_) return;
  // Tell the zones and visitors it overlapped now, while it still exists;
  // the world's own exit at the next step then names a dead handle.
  std::vector<ContactEvent> partners;
  world_.TriggerPartners(c.handle_, partners);
  for (const ContactEvent& e : partners) {
    Collider* other = ColliderOf(e.b);
    if (other && !GoingAway(other->gameObject()))
      Deliver(*other, [&](Component* k) { k->OnTriggerExit(c); });
  }
  world_.DestroyCollider(c.handle_);
  c.handle_ = {};
}

void PhysicsService::Sync(Collider& c) {
  Transform* t = c.transform();
  Vector3 scale = t->lossyScale();
  ShapeKey key = c.Key(scale);
  if (!(key == c.builtKey_)) {
    if (!c.handle_) {
      Create(c);
      return;
    }
    c.builtKey_ = key;
    ShapeDesc shape;
    Vector3 centre;
    if (c.BuildShape(scale, shape, centre)) {
      world_.SetShape(c.handle_, shape);
      world_.SetCentre(c.handle_, centre);
    }
  }
  if (!c.handle_) return;

  BodyDesc body = BodyFor(c);
  if (!(body == c.syncedBody_)) {
    world_.SetBody(c.handle_, body);
    c.syncedBody_ = body;
  }
  if (c.isTrigger != c.syncedTrigger_) {
    world_.SetTrigger(c.handle_, c.isTrigger);
    c.syncedTrigger_ = c.isTrigger;
  }
  int layer = c.gameObject()->layer();
  if (layer != c.syncedLayer_) {
    world_.SetLayer(c.handle_, layer);
    c.syncedLayer_ = layer;
  }
  uint32_t version = t->worldVersion();
  bool follows = c.followsRotation();
  if (c.poseSynced_ && version == c.syncedVersion_ && follows == c.syncedFollowsRotation_) return;
  c.poseSynced_ = true;
  c.syncedVersion_ = version;
  c.syncedFollowsRotation_ = follows;
  world_.SetTransform(c.handle_, t->position(), PoseRotation(c));
}

void PhysicsService::SyncNow(Collider& c) {
  if (c.listed_) Sync(c);
}

// ---------------------------------------------------------------------------
// The step

void PhysicsService::FixedStep() {
  simulated_.clear();
  VisitAhead(
      colliders_.data(), colliders_.size(), 4, [](Collider* c) { c->gameObject()->PrefetchHot(); },
      [this](Collider* c) {
        Sync(*c);
        if (c->handle_ && c->syncedBody_.type == BodyType::Dynamic) simulated_.push_back(c);
      });
  world_.Step(static_cast<float>(engine_.time().fixedDeltaTime));

  // Simulated bodies move their objects. Nothing but the world ran since
  // the list was made, so every collider on it is still there.
  for (Collider* c : simulated_) {
    Transform* t = c->transform();
    t->SetPosition(world_.Position(c->handle_));
    if (c->followsRotation()) t->SetRotation(world_.Rotation(c->handle_));
    // The next sync sends this pose back, and the world, told of it here,
    // leaves the body as it is.
    world_.AcceptPose(c->handle_, t->position(), PoseRotation(*c));
  }

  // Callbacks may enable, disable or move colliders, but the event list
  // only changes at the next step.
  const std::vector<ContactEvent>& events = world_.events();
  for (size_t i = 0; i < events.size(); ++i) Dispatch(events[i]);
  std::erase_if(unheard_, [&](const auto& p) { return !world_.IsValid(p.first) || !world_.IsValid(p.second); });
}

template <class F>
void PhysicsService::Deliver(Collider& self, F&& call) {
  GameObject* go = self.gameObject();
  if (!go || !go->activeInHierarchy()) return;
  // Index-based: a callback may add components or reach here again.
  size_t start = scratch_.size();
  for (const auto& k : go->components()) scratch_.push_back(k.get());
  size_t end = scratch_.size();
  for (size_t i = start; i < end; ++i) call(scratch_[i]);
  scratch_.resize(start);
}

void PhysicsService::Dispatch(const ContactEvent& e) {
  Collider* a = ColliderOf(e.a);
  Collider* b = ColliderOf(e.b);
  if (!a || !b) return;
  // A collider switched off by an earlier callback of this step reports
  // nothing more: a pickup disabled on entry counts once. A pair whose enter
  // went unheard that way has no exit either.
  bool live = world_.IsEnabled(e.a) && world_.IsEnabled(e.b);
  auto unheard = std::find_if(unheard_.begin(), unheard_.end(),
                              [&](const auto& p) { return p.first == e.a && p.second == e.b; });
  switch (e.type) {
    case ContactEventType::TriggerEnter:
      if (!live) {
        if (unheard == unheard_.end()) unheard_.emplace_back(e.a, e.b);
        return;
      }
      Deliver(*a, [b](Component* k) { k->OnTriggerEnter(*b); });
      Deliver(*b, [a](Component* k) { k->OnTriggerEnter(*a); });
      break;
    case ContactEventType::TriggerStay:
      if (!live) return;
      if (unheard != unheard_.end()) {
        // Switched back on before it ever left: it enters now.
        unheard_.erase(unheard);
        Deliver(*a, [b](Component* k) { k->OnTriggerEnter(*b); });
        Deliver(*b, [a](Component* k) { k->OnTriggerEnter(*a); });
      }
      Deliver(*a, [b](Component* k) { k->OnTriggerStay(*b); });
      Deliver(*b, [a](Component* k) { k->OnTriggerStay(*a); });
      break;
    case ContactEventType::TriggerExit:
      if (unheard != unheard_.end()) {
        unheard_.erase(unheard);
        return;
      }
      Deliver(*a, [b](Component* k) { k->OnTriggerExit(*b); });
      Deliver(*b, [a](Component* k) { k->OnTriggerExit(*a); });
      break;
    case ContactEventType::CollisionEnter: {
      if (!live) return;
      Collision forA{b, b->gameObject(), b->transform(), b->attachedRigidbody(), -e.relativeVelocity,
                     {e.point, e.normal, a, b}};
      Collision forB{a, a->gameObject(), a->transform(), a->attachedRigidbody(), e.relativeVelocity,
                     {e.point, -e.normal, b, a}};
      Deliver(*a, [&](Component* k) { k->OnCollisionEnter(forA); });
      Deliver(*b, [&](Component* k) { k->OnCollisionEnter(forB); });
      break;
    }
  }
}

}  // namespace hb
