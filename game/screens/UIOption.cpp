#include "game/screens/UIOption.h"

#include "engine/log/Log.h"
#include "engine/scene/FieldBinder.h"
#include "game/audio/Speaker.h"
#include "game/board/UIGame.h"
#include "game/port/ServicesPort.h"
#include "game/progress/DataGameUser.h"
#include "game/progress/DataSetting.h"
#include "game/screens/ScreenHelpers.h"
#include "game/screens/ThemeMarks.h"
#include "game/screens/UIControl.h"
#include "game/screens/UIHome.h"

namespace {
// Falls back to theme 1 when there is no user data.
int StoredTheme() {
  DataGameUser* user = DataGameUser::Instance();
  return user ? user->GetDataGameUser().Theme : 1;
}
}  // namespace

void UIOption::Bind(engine::FieldBinder& b) {
  UIDialog::Bind(b);
  b.Node("ToggleSound", ToggleSound);
  b.Node("ToggleMusic", ToggleMusic);
  b.Node("mTheme", mTheme);
  b.Node("themeRow", themeRow);
}

void UIOption::Awake() {
  // The two node lists passed here are the ones UpdateThemeImg and UpdateState work on later, so
  // the entries must be built before the first show.
  screens::BuildThemeEntries(
      themeRow.get(), [this](int index) { ChooseTheme(index); }, mThemeImg, mIsOn);
}

void UIOption::Start() {
  DataSetting* settings = DataSetting::Instance();
  if (engine::Node* t = ToggleSound.get(); t && t->toggle) {
    screens::BindToggleGraphic(t);
    t->toggle->onValueChanged = [this](bool on) { ClickToggleSound(on); };
    // With no settings object both switches start on.
    screens::SetToggleQuietly(t, settings ? settings->GetGameSound() : true);
    engine::Log::Info(std::string("ToggleSound is ") + screens::BoolText(t->toggle->isOn));
  }
  if (engine::Node* t = ToggleMusic.get(); t && t->toggle) {
    screens::BindToggleGraphic(t);
    t->toggle->onValueChanged = [this](bool on) { ClickToggleMusic(on); };
    screens::SetToggleQuietly(t, settings ? settings->GetGameMusic() : true);
    engine::Log::Info(std::string("ToggleMusic is ") + screens::BoolText(t->toggle->isOn));
  }
}

void UIOption::BeforeShow() {
  UpdateThemeImg();
  // The theme at opening, kept as the reference for DoClose; choosing an entry does not change it.
  mThemeIndex = StoredTheme();
  UpdateState(mThemeIndex);
}

void UIOption::AfterShow() {
  ServicesPort::Get().ShowSwitchMenuVideo();
}

void UIOption::ThemeOne() {
  ChooseTheme(1);
}
void UIOption::ThemeTow() {
  ChooseTheme(2);
}
void UIOption::ThemeThree() {
  ChooseTheme(3);
}

void UIOption::ChooseTheme(int index) {
  screens::PlayClick();
  UpdateState(index);
}

void UIOption::UpdateState(int index) {
  screens::ApplyTheme(index, mIsOn);
}

void UIOption::UpdateThemeImg() {
  const int theme = StoredTheme();
  engine::Node* preview = mTheme.get();
  // Themes count from 1 and the list from 0, so theme 3 uses entry 2. The table lookup comes first
  // so that a stored number with no table row is never used as an index.
  engine::Node* source = TileThemeTable::Find(theme) ? mThemeImg[theme - 1].get() : nullptr;
  // The preview borrows the sprite of the theme's own entry; if either image is missing it keeps
  // what it has.
  if (preview && preview->image && source && source->image) preview->image->sprite = source->image->sprite;
}

void UIOption::ClickToggleSound(bool isOn) {
  engine::Log::Info(std::string("ToggleSound is ") + screens::BoolText(isOn));
  screens::PlayClick();
  if (DataSetting* settings = DataSetting::Instance()) settings->SetGameSound(isOn);
}

void UIOption::ClickToggleMusic(bool isOn) {
  engine::Log::Info(std::string("ToggleMusic is ") + screens::BoolText(isOn));
  screens::PlayClick();
  if (DataSetting* settings = DataSetting::Instance()) settings->SetGameMusic(isOn);
  // Music needs this second step besides the stored setting: the speaker is told directly. The
  // sound switch only stores its value.
  if (Speaker* s = Speaker::Instance()) s->SetGameMusic(isOn);
}

void UIOption::SelectTheme() {
  screens::PlayClick();
}

void UIOption::FBShare() {
  screens::PlayClick();
}

void UIOption::DoClose() {
  // While a float dialog is over the options the close waits; so does the theme change with it.
  if (HasFloatSon()) return;
  Close(true);
  screens::PlayClick();
  UIControl* control = UIControl::gUIControl;
  UIGame* game = control ? control->uigame.get() : nullptr;
  const int theme = StoredTheme();
  // The home screen's tiles follow the choice too, whether it is under the options or shown later.
  if (UIHome* home = control ? control->uihome.get() : nullptr) home->ShowTheme();
  if (game && game->IsShow() && theme != mThemeIndex) {
    mThemeIndex = theme;  // one redraw per change
    game->ChangeTheme();
  }
}

bool UIOption::OnUIEvent(std::string_view name) {
  if (name == "ThemeOne")
    ThemeOne();
  else if (name == "ThemeTow")
    ThemeTow();
  else if (name == "ThemeThree")
    ThemeThree();
  else if (name == "SelectTheme")
    SelectTheme();
  else if (name == "FBShare")
    FBShare();
  else if (name == "DoClose")
    DoClose();
  else
    return false;
  return true;
}
