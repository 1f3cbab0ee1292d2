// Small helpers the screens share: the click sound, text and visibility of optional nodes, the toggles'
// "On" look, and the overall level number. Main thread only.
#pragma once

#include <string>

#include "engine/scene/Node.h"
#include "engine/scene/Object.h"

namespace screens {

// "se_btnclick" through the speaker (behind the sound switch).
void PlayClick();
// Plays an effect by key through the speaker.
void PlaySound(const char* key);
void SetText(const engine::Ref<engine::Node>& node, const std::string& text);
std::string GetText(const engine::Ref<engine::Node>& node);
void SetShown(const engine::Ref<engine::Node>& node, bool shown);
// A toggle's child named "On" becomes its graphic (shown while on), in step with its value now.
void BindToggleGraphic(engine::Node* toggle);
// Sets a toggle's value without reporting a change (its graphic follows).
void SetToggleQuietly(engine::Node* toggle, bool isOn);
// "True" / "False", as diagnostic lines print a boolean.
inline const char* BoolText(bool b) {
  return b ? "True" : "False";
}

}  // namespace screens
