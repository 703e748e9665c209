/*
 * Frees a friend when an object tagged "Player" enters the trigger: it sets this object's "Save"
 * animation, removes the minimap icon and swaps the two models.
 */
#include "gameplay/SaveFriend.h"

#include "engine/anim/Animator.h"
#include "engine/core/TypeBuilder.h"
#include "engine/kit/minimap/MinimapMarker.h"
#include "engine/physics/Collider.h"
#include "gameplay/MissionSupport.h"

namespace hb {

void SaveFriend::OnTriggerEnter(Collider& other) {
  if (!other.gameObject()->CompareTag("Player")) return;
  if (auto* anim = GetComponent<Animator>()) anim->SetBool("Save", true);
  // Each step stands alone, so an unset reference or absent marker does not stop the swap below.
  if (GameObject* icon = fakeElephant_Icon.get())
    if (auto* marker = icon->GetComponent<MinimapMarker>()) marker->RemoveIcon();
  mission::SetActive(fakeElephant, false);
  mission::SetActive(realElephant, true);
}

HB_REGISTER(SaveFriend) {
  t.Field("fakeElephant_Icon", &SaveFriend::fakeElephant_Icon)
      .Field("fakeElephant", &SaveFriend::fakeElephant)
      .Field("realElephant", &SaveFriend::realElephant);
}

}  // namespace hb
