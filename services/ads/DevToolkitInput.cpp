/*
 * Keeps one line of UTF-8 text and redraws the label after each change of text or focus. Every
 * edit goes through SetText, so typed and stored text meet the same filter and cut. The stored
 * length is limited in bytes, the shown length in characters.
 */
#include "services/ads/DevToolkitInput.h"

#include "engine/scene/FieldBinder.h"
#include "engine/scene/Runtime.h"

namespace VantorSDK {
namespace {

// UTF-8 bytes after a character's first have the top bits 10: in C3 A9 the second byte gives A9 &
// C0 = 80.
bool IsContinuationByte(char c) {
  return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// The last `count` characters of UTF-8 text, after "…" when some were left out.
std::string Tail(const std::string& text, size_t count) {
  size_t start = text.size(), seen = 0;
  // Walks back counting first bytes: of 40 ASCII characters with a count of 36, start stops at 4.
  while (start > 0 && seen < count) {
    --start;
    if (!IsContinuationByte(text[start])) ++seen;
  }
  while (start > 0 && IsContinuationByte(text[start])) --start;
  return start == 0 ? text : "\u2026" + text.substr(start);
}

}  // namespace

void DevToolkitInput::Bind(engine::FieldBinder& binder) {
  binder.Node("label", label);
  binder.Value("placeholder", placeholder);
}

void DevToolkitInput::Awake() {
  engine::Ref<DevToolkitInput> self(this);
  if (node()->button) {
    node()->button->onClick = [self] {
      if (self) self->SetFocused(true);
    };
  }
  if (engine::Node* shown = label.get(); shown && shown->text) textColor_ = shown->text->color;
  Refresh();
}

void DevToolkitInput::Update() {
  if (!focused_) return;
  engine::Input& input = engine::Runtime::Current().input();
  if (input.erasedChars == 0 && input.typedText.empty()) return;
  std::string text = text_;
  // Erasing comes before the typed text: "ab" with one backspace and "c" in the same frame becomes
  // "ac".
  for (int i = 0; i < input.erasedChars && !text.empty(); ++i) {
    while (!text.empty() && IsContinuationByte(text.back())) text.pop_back();
    if (!text.empty()) text.pop_back();
  }
  SetText(text + input.typedText);
}

void DevToolkitInput::SetText(const std::string& text) {
  std::string kept;
  for (char c : text) {
    // Without the cast, a signed char would make bytes from 0x80 up negative, and all non-ASCII
    // text would be dropped.
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) continue;
    kept += c;
  }
  if (kept.size() > kMaxLength) {
    size_t cut = kMaxLength;
    while (cut > 0 && IsContinuationByte(kept[cut])) --cut;
    kept.resize(cut);
  }
  text_ = std::move(kept);
  Refresh();
}

void DevToolkitInput::SetFocused(bool focused) {
  focused_ = focused;
  Refresh();
}

void DevToolkitInput::Refresh() {
  engine::Node* shown = label.get();
  if (!shown || !shown->text) return;
  const bool empty = text_.empty() && !focused_;
  shown->text->text = empty ? placeholder : Tail(text_, kShownChars) + (focused_ ? "|" : "");
  // Starting from the saved colour on each redraw keeps the fading below from adding up.
  shown->text->color = textColor_;
  if (empty) shown->text->color.a *= 0.5f;  // the placeholder is the text's colour, faded
}

}  // namespace VantorSDK
