/*
 * Fills the two texts of the tip and closes it on its "Close" event, with the click sound first.
 */
#include "game/screens/UITipAchievement.h"

#include "engine/scene/FieldBinder.h"
#include "game/audio/Speaker.h"
#include "game/ui/ShownText.h"

void UITipAchievement::Bind(engine::FieldBinder& b) {
  UIDialog::Bind(b);
  b.Node("mTitle", mTitle);
  b.Node("mDesc", mDesc);
}

// Both strings are cut to a display length, the description with the sentence limit instead of the
// default. A missing text node is skipped without affecting the other.
void UITipAchievement::SetContent(const std::string& title, const std::string& desc) {
  if (mTitle && mTitle->text) mTitle->text->text = ShownText::Cut(title);
  if (mDesc && mDesc->text) mDesc->text->text = ShownText::Cut(desc, ShownText::kSentence);
}

bool UITipAchievement::OnUIEvent(std::string_view name) {
  if (name != "Close") return false;
  if (Speaker* s = Speaker::Instance()) s->PlayBtnClickAudio();
  Close(true);
  return true;
}
