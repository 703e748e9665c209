#include "gameplay/FTimer.h"

#include "engine/core/TypeBuilder.h"

#include <charconv>
#include <cstring>

#include "engine/core/Time.h"
#include "engine/ui/Text.h"

namespace hb {

namespace {

constexpr size_t kBuf = 128;  // a float in fixed notation needs at most 48

// The shortest decimal form of v that reads back as v, with "." and no exponent.
size_t PlainDecimal(float v, char* out) {
  auto r = std::to_chars(out, out + kBuf, v, std::chars_format::fixed);
  return r.ec == std::errc() ? static_cast<size_t>(r.ptr - out) : 0;
}

// Writes the whole part of v (the text before the first "."), padded with
// "0" in front to two characters, at `out`; returns its length.
size_t WholePart(float v, char* out) {
  char digits[kBuf];
  size_t n = PlainDecimal(v, digits);
  if (const void* dot = std::memchr(digits, '.', n)) n = static_cast<size_t>(static_cast<const char*>(dot) - digits);
  size_t pad = n < 2 ? 2 - n : 0;
  std::memset(out, '0', pad);
  std::memcpy(out + pad, digits, n);
  return pad + n;
}

// "mm:ss" of lTime into out (at least 2 * kBuf + 1 long); returns its length.
size_t Format(float lTime, char* out) {
  float m = lTime / 60;
  size_t n = 0;
  float s = lTime;
  if (m < 1) {
    out[n++] = '0';
    out[n++] = '0';
  } else {
    char digits[kBuf];
    size_t len = PlainDecimal(m, digits);
    if (const void* dot = std::memchr(digits, '.', len))
      len = static_cast<size_t>(static_cast<const char*>(dot) - digits);
    int minutes = 0;
    std::from_chars(digits, digits + len, minutes);
    n += WholePart(m, out);
    s = lTime - 60.0f * static_cast<float>(minutes);
  }
  out[n++] = ':';
  n += WholePart(s, out + n);
  return n;
}

}  // namespace

void FTimer::Show(std::string_view s) {
  if (Text* t = timeText.get()) t->text.assign(s);
}

void FTimer::startTimer(float cTime) {
  time = cTime;
  canCountdown = true;
  char buf[kBuf];
  Show(std::string_view(buf, PlainDecimal(cTime, buf)));
}

void FTimer::setTimer(float cTime) {
  time = cTime;
  char buf[kBuf];
  Show(std::string_view(buf, PlainDecimal(cTime, buf)));
}

void FTimer::resetTimer() {
  time = 0;
  Show("0");
}

void FTimer::setReverseCounter(float cTime) {
  isReverseCounter = true;
  startTimer(cTime);
}

std::string FTimer::getFormatedTime(float lTime) const {
  char buf[2 * kBuf + 1];
  return std::string(buf, Format(lTime, buf));
}

std::string FTimer::completeDigitWithFormat(std::string numStr, int strLength) const {
  if (strLength > 0 && numStr.size() < static_cast<size_t>(strLength))
    numStr.insert(0, static_cast<size_t>(strLength) - numStr.size(), '0');
  return numStr;
}

void FTimer::Update() {
  if (!canCountdown) return;
  time += isReverseCounter ? -Time::deltaTime() : Time::deltaTime();
  char buf[2 * kBuf + 1];
  Show(std::string_view(buf, Format(time, buf)));
}

HB_REGISTER(FTimer) {
  t.Field("timeText", &FTimer::timeText)
      .Field("time", &FTimer::time)
      .Field("canCountdown", &FTimer::canCountdown)
      .Field("isReverseCounter", &FTimer::isReverseCounter);
  t.Method("startTimer", static_cast<void (FTimer::*)()>(&FTimer::startTimer),
           static_cast<void (FTimer::*)(float)>(&FTimer::startTimer))
      .Method("stopTimer", &FTimer::stopTimer)
      .Method("setTimer", &FTimer::setTimer)
      .Method("resetTimer", &FTimer::resetTimer)
      .Method("setReverseCounter", &FTimer::setReverseCounter)
      .Method("unsetReverseCounter", &FTimer::unsetReverseCounter);
}

}  // namespace hb
