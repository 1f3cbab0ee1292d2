/*
 * Wraps lookups that can come up empty, so screens may call these helpers without checking first:
 * a missing speaker, node or text component means no action, or an empty string from GetText.
 */
#include "game/screens/ScreenHelpers.h"

#include "game/audio/Speaker.h"

namespace screens {

void PlayClick() {
  if (Speaker* s = Speaker::Instance()) s->PlayBtnClickAudio();
}

void PlaySound(const char* key) {
  if (Speaker* s = Speaker::Instance()) s->PlayAudio(key);
}

void SetText(const engine::Ref<engine::Node>& node, const std::string& text) {
  if (engine::Node* n = node.get(); n && n->text) n->text->text = text;
}

std::string GetText(const engine::Ref<engine::Node>& node) {
  engine::Node* n = node.get();
  return n && n->text ? n->text->text : std::string();
}

void SetShown(const engine::Ref<engine::Node>& node, bool shown) {
  if (engine::Node* n = node.get()) n->SetActive(shown);
}

// A toggle without an "On" child ends up with no graphic, replacing whatever was set before.
void BindToggleGraphic(engine::Node* toggle) {
  if (!toggle || !toggle->toggle) return;
  engine::Node* on = toggle->Find("On");
  toggle->toggle->graphic = on;
  if (on) on->SetActive(toggle->toggle->isOn);
}

// Uses the graphic that BindToggleGraphic attached, so bind first if the look is to follow;
// without a graphic only the value changes.
void SetToggleQuietly(engine::Node* toggle, bool isOn) {
  if (!toggle || !toggle->toggle) return;
  toggle->toggle->isOn = isOn;
  if (engine::Node* g = toggle->toggle->graphic.get()) g->SetActive(isOn);
}

}  // namespace screens
