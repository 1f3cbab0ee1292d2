#include "game/screens/UITipTheme.h"

#include "engine/scene/FieldBinder.h"
#include "game/progress/DataGameUser.h"
#include "game/screens/ScreenHelpers.h"
#include "game/screens/ThemeMarks.h"

void UITipTheme::Bind(engine::FieldBinder& b) {
  UIDialog::Bind(b);
  std::vector<engine::Ref<engine::Node>> list;
  b.Nodes("mIsOn", list);
  for (size_t i = 0; i < list.size() && i < mIsOn.size(); ++i) mIsOn[i] = list[i];
}

void UITipTheme::BeforeShow() {
  DataGameUser* user = DataGameUser::Instance();
  UpdateState(user ? user->GetDataGameUser().Theme : 1);
}

void UITipTheme::ThemeOne() {
  screens::PlayClick();
  UpdateState(1);
}
void UITipTheme::ThemeTow() {
  screens::PlayClick();
  UpdateState(2);
}
void UITipTheme::ThemeThree() {
  screens::PlayClick();
  UpdateState(3);
}

void UITipTheme::UpdateState(int index) {
  screens::ApplyTheme(index, mIsOn);
}

bool UITipTheme::OnUIEvent(std::string_view name) {
  if (name == "ThemeOne")
    ThemeOne();
  else if (name == "ThemeTow")
    ThemeTow();
  else if (name == "ThemeThree")
    ThemeThree();
  else
    return UIMessageTip::OnUIEvent(name);
  return true;
}
