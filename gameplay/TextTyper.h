// Types one objective page of the level introduction into the text element
// it sits on, with the typing sound of the audio source on the same object.
// Its set-up runs before the introduction's first frame (declared execution
// order), and StartTyping also completes it on demand, so the introduction
// can start the first page from its own first frame whatever the order.
#pragma once

#include <string>

#include "engine/core/Reflection.h"

namespace hb {

class Text;
class TutorialObjectiveScript;
class UIAnimator;

class TextTyper : public Component {
  HB_COMPONENT(TextTyper)
 public:
  Ref<UIAnimator> nextBtn;  // enabled once the page has been typed
  std::string message;      // the page being typed
  Ref<Text> textComp;       // the text element on this object
  Ref<TutorialObjectiveScript> Scr;
  int DummyNum = 0;         // the level

  // Picks page Scr.i of the level and types it after what the element shows;
  // on a level without pages (12 on) it types `message` as it stands.
  void StartTyping();
  void StopTyping();
  bool typing() const;

  void Start() override;

 private:
  void SetUp();

  CoroutineId typing_ = 0;
  bool setUp_ = false;
};

}  // namespace hb
