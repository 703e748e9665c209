#include "UiTestSupport.h"
#include "engine/core/TypeBuilder.h"

namespace hb {

HB_REGISTER_EAGER(ClickSink) {
  t.Method("Ping", &ClickSink::Ping)
      .Method("TakeInt", &ClickSink::TakeInt)
      .Method("TakeFloat", &ClickSink::TakeFloat)
      .Method("TakeString", &ClickSink::TakeString)
      .Method("TakeObject", &ClickSink::TakeObject)
      .Method("TakeBool", &ClickSink::TakeBool);
}

}  // namespace hb
