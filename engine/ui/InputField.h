// A one-line text entry. What the player types shows in `textComponent`
// (by default a child named "Text" carrying a Text); `placeholder` shows
// while the field is empty. `characterLimit` counts characters, not bytes.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/Reflection.h"
#include "engine/core/Signal.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace hb {

class InputField : public Selectable {
  HB_COMPONENT(InputField)
 public:
  int characterLimit = 0;  // 0: no limit
  Ref<Text> textComponent;
  Ref<Text> placeholder;
  Signal<const std::string&> onValueChanged;
  Signal<const std::string&> onEndEdit;

  const std::string& text() const { return text_; }
  // Cut to the limit; notifies value-changed when the text changes.
  void SetText(const std::string& text);
  void SetTextWithoutNotify(const std::string& text);
  // Typed input: control characters are dropped, the limit holds.
  void AppendInput(std::string_view utf8);
  void DeleteLastCharacter();
  // Editing ends (Return, focus moving away): notifies end-edit.
  void EndEdit();

  void Awake() override;

  static void Describe(TypeBuilder<InputField>& t);
  // Characters in UTF-8 text; a stray byte counts as one.
  static size_t CharacterCount(std::string_view utf8);

 private:
  void Store(std::string text, bool notify);
  void Show();
  Text* Display();

  std::string text_;
};

}  // namespace hb
