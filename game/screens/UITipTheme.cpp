/*
 * Lets the player pick a tile theme from entries built at run time. Awake builds the entries in
 * themeRow and collects their marks in mIsOn; a click, or one of the three named events, goes
 * through ChooseTheme to UpdateState, which applies the theme and its marks.
 */
#include "game/screens/UITipTheme.h"

#include "engine/scene/FieldBinder.h"
#include "game/progress/DataGameUser.h"
#include "game/screens/ScreenHelpers.h"
#include "game/screens/ThemeMarks.h"

void UITipTheme::Bind(engine::FieldBinder& b) {
  UIDialog::Bind(b);
  b.Node("themeRow", themeRow);
}

void UITipTheme::Awake() {
  screens::ThemeNodes previews;  // the dialog shows no preview of the chosen theme
  screens::BuildThemeEntries(
      themeRow.get(), [this](int index) { ChooseTheme(index); }, previews, mIsOn);
}

void UITipTheme::BeforeShow() {
  DataGameUser* user = DataGameUser::Instance();
  // Calls UpdateState directly, so opening makes no click sound; theme 1 stands in when there is
  // no user record.
  UpdateState(user ? user->GetDataGameUser().Theme : 1);
}

void UITipTheme::ThemeOne() {
  ChooseTheme(1);
}
void UITipTheme::ThemeTow() {
  ChooseTheme(2);
}
void UITipTheme::ThemeThree() {
  ChooseTheme(3);
}

void UITipTheme::ChooseTheme(int index) {
  screens::PlayClick();
  UpdateState(index);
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
