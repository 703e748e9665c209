/*
 * Holds one level's settings and raises up to two static signals when enabled. The remaining
 * fields are only registered here, for other code to read.
 */
#include "gameplay/LevelDetail.h"

#include "engine/core/TypeBuilder.h"

namespace hb {

void LevelDetail::OnEnable() {
  // A signal means "yes" and nothing is sent for "no", so a listener needs its own default for a
  // false flag. It must also be subscribed before this runs, as the signal is not repeated until
  // the next enable. The two flags are independent, and both signals may fire.
  if (trafficSignals && onTrafficSignalEve.count() > 0) onTrafficSignalEve.Fire();
  if (gameoverWithTraffic && onTrafficGameover.count() > 0) onTrafficGameover.Fire();
}

HB_REGISTER(LevelDetail) {
  t.Field("description", &LevelDetail::description)
      .Field("time", &LevelDetail::time)
      .Field("locationGMIndex", &LevelDetail::locationGMIndex)
      .Field("trafficSignals", &LevelDetail::trafficSignals)
      .Field("gameoverWithTraffic", &LevelDetail::gameoverWithTraffic)
      .Field("busStartPos", &LevelDetail::busStartPos)
      .Field("destination", &LevelDetail::destination)
      .Field("maxSpeed", &LevelDetail::maxSpeed)
      .Field("happySpeedLimit", &LevelDetail::happySpeedLimit)
      .Field("haveLvlStartCutScene", &LevelDetail::haveLvlStartCutScene)
      .Field("lvlStartCutSceneTime", &LevelDetail::lvlStartCutSceneTime)
      .Field("lvlStartCutScene", &LevelDetail::lvlStartCutScene)
      .Field("haveLvlEndCutScene", &LevelDetail::haveLvlEndCutScene)
      .Field("lvlEndCutSceneTime", &LevelDetail::lvlEndCutSceneTime)
      .Field("lvlEndCutScene", &LevelDetail::lvlEndCutScene);
}

}  // namespace hb
