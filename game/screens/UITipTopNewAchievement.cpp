/*
 * Shows a quest's name for a moment and offers a way to the achievements screen. SetDesc fills in
 * the name, AfterShow starts the timer that closes the banner, and GetBtn closes it at once after
 * handing over to the achievements screen.
 */
#include "game/screens/UITipTopNewAchievement.h"

#include "engine/scene/FieldBinder.h"
#include "game/screens/UIAchievement.h"
#include "game/screens/UIControl.h"
#include "game/ui/ShownText.h"

void UITipTopNewAchievement::Bind(engine::FieldBinder& b) {
  UIDialog::Bind(b);
  b.Node("mAchievementName", mAchievementName);
}

void UITipTopNewAchievement::SetDesc(const std::string& modename) {
  // A missing node or a node without a text widget is skipped.
  if (mAchievementName && mAchievementName->text) mAchievementName->text->text = ShownText::Cut(modename);
}

void UITipTopNewAchievement::AfterShow() {
  StartRoutine(CloseLater());
}

engine::Routine UITipTopNewAchievement::CloseLater() {
  co_await engine::Seconds(kShowSeconds);
  Close(true);
}

void UITipTopNewAchievement::GetBtn() {
  if (UIControl* control = UIControl::gUIControl; control && control->uiAchievement)
    SetSonDialog(control->uiAchievement.get());
  // Runs after the son is set, so the achievements screen is already in place when the banner
  // closes. Without that screen the button just closes the banner.
  Close(true);
}

bool UITipTopNewAchievement::OnUIEvent(std::string_view name) {
  if (name != "GetBtn") return false;
  GetBtn();
  return true;
}
