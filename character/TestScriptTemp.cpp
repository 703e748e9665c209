#include "character/TestScriptTemp.h"

#include "engine/core/TypeBuilder.h"
#include "foundation/Progress.h"

namespace hb {

void TestScriptTemp::Start() {
  if (isTemp) Progress::ChooseLevel(tempLevelNum);
}

HB_REGISTER(TestScriptTemp) {
  t.Field("tempLevelNum", &TestScriptTemp::tempLevelNum).Field("isTemp", &TestScriptTemp::isTemp);
}

}  // namespace hb
