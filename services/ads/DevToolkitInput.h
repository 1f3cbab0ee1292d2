// The developer panel's one-line text input: a tap focuses it, then the frame's typed text and
// backspaces (engine::Input) edit it; its label shows the text with a caret, or the placeholder while
// empty. On the node of "Prefabs/DevToolkit"'s InputHash, owned by the panel. Main thread, update phase.
#pragma once

#include <cstddef>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Node.h"

namespace VantorSDK {

class DevToolkitInput : public engine::Component {
  ENGINE_COMPONENT(DevToolkitInput, "VantorSDK.DevToolkitInput")

 public:
  // Longer text is cut: a test device id is a few dozen characters.
  static constexpr size_t kMaxLength = 128;
  // The box shows at most this many characters: the end of a longer text, after an ellipsis.
  static constexpr size_t kShownChars = 36;

  engine::Ref<engine::Node> label;  // the Text widget that shows the value
  std::string placeholder;

  void Bind(engine::FieldBinder& binder) override;
  void Awake() override;
  void Update() override;

  const std::string& text() const { return text_; }
  // Control characters are dropped and the text cut to kMaxLength (never inside a UTF-8 character).
  void SetText(const std::string& text);
  bool focused() const { return focused_; }
  void SetFocused(bool focused);

 private:
  void Refresh();

  std::string text_;
  bool focused_ = false;
  engine::Color textColor_ = engine::Color::Black();  // the label's colour in the template
};

}  // namespace VantorSDK
