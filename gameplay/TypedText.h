// Text that types itself letter by letter, as the introduction pages and the
// instructions do. Each character waits a frame and then a sliver of scaled
// time, so it takes about two frames and none pass while time scale is 0.
// The typing sound is switched off as the second-to-last character shows;
// `whenTyped` is enabled after the last one.
#pragma once

#include <string>

#include "engine/core/Coroutine.h"
#include "engine/core/Object.h"

namespace hb {

class AudioSource;
class Component;
class Text;

// Characters of UTF-8 text (a stray byte counts as one).
int CharacterCount(const std::string& utf8);

// Appends `message` to `target` one character at a time. Run it on the
// component that owns the typing (StartCoroutine).
Task TypeText(Ref<Text> target, std::string message, Ref<AudioSource> sound, Ref<Component> whenTyped);

}  // namespace hb
