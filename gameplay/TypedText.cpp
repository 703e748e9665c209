#include "gameplay/TypedText.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Coroutine.h"
#include "engine/ui/Text.h"

namespace hb {

namespace {

bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// Length in bytes of the character starting at `i`.
size_t CharLength(const std::string& s, size_t i) {
  size_t n = 1;
  while (i + n < s.size() && IsContinuation(static_cast<unsigned char>(s[i + n]))) ++n;
  return n;
}

}  // namespace

int CharacterCount(const std::string& utf8) {
  int n = 0;
  for (size_t i = 0; i < utf8.size(); i += CharLength(utf8, i)) ++n;
  return n;
}

Task TypeText(Ref<Text> target, std::string message, Ref<AudioSource> sound, Ref<Component> whenTyped) {
  int remaining = CharacterCount(message);
  for (size_t i = 0; i < message.size();) {
    size_t len = CharLength(message, i);
    if (--remaining == 1)
      if (AudioSource* s = sound.get()) s->SetEnabled(false);
    if (Text* t = target.get()) t->text.append(message, i, len);
    i += len;
    co_await NextFrame{};
    co_await Seconds{0.0001};
  }
  // A text shorter than two characters never reaches the point above.
  if (AudioSource* s = sound.get()) s->SetEnabled(false);
  if (Component* c = whenTyped.get()) c->SetEnabled(true);
}

}  // namespace hb
