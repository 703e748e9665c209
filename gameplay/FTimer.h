// A stopwatch on a text element: counts scaled time up (or down in reverse
// mode) while started and shows it as minutes and seconds, "mm:ss". It has
// no bounds: a reverse count runs on below zero ("00:-3").
#pragma once

#include <string>

#include "engine/core/Reflection.h"

namespace hb {

class Text;

class FTimer : public Component {
  HB_COMPONENT(FTimer)
 public:
  Ref<Text> timeText;
  float time = 0;  // seconds
  bool canCountdown = false;
  bool isReverseCounter = false;

  void startTimer() { canCountdown = true; }
  void stopTimer() { canCountdown = false; }
  void startTimer(float cTime);  // also shows cTime as it stands
  void setTimer(float cTime);
  float getCurrentTime() const { return time; }
  void resetTimer();
  void setReverseCounter(float cTime);
  void unsetReverseCounter() { isReverseCounter = false; }

  std::string getFormatedTime(float lTime) const;
  std::string completeDigitWithFormat(std::string numStr, int strLength) const;

  void Update() override;

 private:
  void Show(std::string_view s);
};

}  // namespace hb
