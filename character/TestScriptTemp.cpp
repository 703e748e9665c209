/*
 * At Start, overwrites the stored level number if isTemp is set, and otherwise leaves the player's
 * stored choice untouched.
 */
#include "character/TestScriptTemp.h"

#include "engine/core/TypeBuilder.h"
#include "engine/prefs/PlayerPrefs.h"
#include "foundation/PrefKeys.h"

namespace hb {

void TestScriptTemp::Start() {
  if (isTemp) PlayerPrefs::SetInt(keys::kLevelNum, tempLevelNum);
}

HB_REGISTER(TestScriptTemp) {
  t.Field("tempLevelNum", &TestScriptTemp::tempLevelNum).Field("isTemp", &TestScriptTemp::isTemp);
}

}  // namespace hb
