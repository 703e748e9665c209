/*
 * Keeps the field's text within its character limit and mirrors it into the display and
 * placeholder. SetText, AppendInput and DeleteLastCharacter go through Store, which cuts, saves,
 * shows and then notifies; Awake cuts and shows without notifying. Characters are UTF-8 sequences
 * walked by Next.
 */
#include "engine/ui/InputField.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeBuilder.h"

namespace hb {

HB_REGISTER(InputField) { InputField::Describe(t); }

void InputField::Describe(TypeBuilder<InputField>& t) {
  t.Base<Selectable>()
      .Field("text", &InputField::text_)
      .Field("characterLimit", &InputField::characterLimit)
      .Field("textComponent", &InputField::textComponent)
      .Field("placeholder", &InputField::placeholder)
      .Method("SetText", &InputField::SetText)
      .Method("EndEdit", &InputField::EndEdit);
}

namespace {

// Length in bytes of the UTF-8 sequence starting with `lead`; 1 for a stray byte.
size_t SequenceLength(unsigned char lead) {
  if (lead < 0x80) return 1;
  if ((lead & 0xE0) == 0xC0) return 2;
  if ((lead & 0xF0) == 0xE0) return 3;
  if ((lead & 0xF8) == 0xF0) return 4;
  return 1;
}

// Steps to the start of the next character; `i` must be below s.size(). A sequence cut short by
// the end or lacking a continuation byte counts its lead as one stray byte, so the result is above
// `i` and at most s.size().
size_t Next(std::string_view s, size_t i) {
  size_t n = SequenceLength(static_cast<unsigned char>(s[i]));
  if (i + n > s.size()) return i + 1;
  for (size_t k = 1; k < n; ++k)
    if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return i + 1;
  return i + n;
}

// The first `limit` characters of `s` (all of it for limit 0).
std::string_view Cut(std::string_view s, int limit) {
  if (limit <= 0) return s;
  size_t i = 0;
  for (int n = 0; i < s.size() && n < limit; ++n) i = Next(s, i);
  return s.substr(0, i);
}

}  // namespace

size_t InputField::CharacterCount(std::string_view utf8) {
  size_t n = 0;
  for (size_t i = 0; i < utf8.size(); i = Next(utf8, i)) ++n;
  return n;
}

void InputField::Awake() {
  text_ = std::string(Cut(text_, characterLimit));
  Show();
}

void InputField::Store(std::string text, bool notify) {
  text = std::string(Cut(text, characterLimit));
  // Compared after the cut: with limit 3, typing d after abc leaves abc and fires nothing.
  bool changed = text != text_;
  text_ = std::move(text);
  Show();
  if (changed && notify) onValueChanged.Fire(text_);
}

void InputField::SetText(const std::string& text) { Store(text, true); }
void InputField::SetTextWithoutNotify(const std::string& text) { Store(text, false); }

void InputField::AppendInput(std::string_view utf8) {
  std::string next = text_;
  for (size_t i = 0; i < utf8.size();) {
    size_t end = Next(utf8, i);
    unsigned char c = static_cast<unsigned char>(utf8[i]);
    // Drops single-byte controls such as tab (0x09) and DEL (0x7F); longer sequences and stray
    // high bytes pass.
    if (end - i > 1 || (c >= 0x20 && c != 0x7F)) next.append(utf8.substr(i, end - i));
    i = end;
  }
  Store(std::move(next), true);
}

void InputField::DeleteLastCharacter() {
  if (text_.empty()) return;
  size_t last = 0;
  // Walks from the front so that a whole character goes: in "aé" (3 bytes) `last` ends at 1.
  for (size_t i = 0; i < text_.size(); i = Next(text_, i)) last = i;
  Store(text_.substr(0, last), true);
}

void InputField::EndEdit() { onEndEdit.Fire(text_); }

Text* InputField::Display() {
  if (Text* t = textComponent.get()) return t;
  if (Transform* child = transform()->Find("Text")) return child->gameObject()->GetComponent<Text>();
  return nullptr;
}

void InputField::Show() {
  if (Text* t = Display()) t->text = text_;
  if (Text* p = placeholder.get()) p->SetEnabled(text_.empty());
}

}  // namespace hb
