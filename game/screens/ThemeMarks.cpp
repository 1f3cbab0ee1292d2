#include "game/screens/ThemeMarks.h"

#include "game/progress/DataGameUser.h"
#include "game/screens/ScreenHelpers.h"
#include "game/screens/UIControl.h"
#include "game/screens/UIOption.h"

namespace screens {

void ApplyTheme(int index, const std::array<engine::Ref<engine::Node>, 3>& marks) {
  if (DataGameUser* user = DataGameUser::Instance()) user->SetUserTheme(index);
  if (UIControl* control = UIControl::gUIControl; control && control->uioption)
    control->uioption->UpdateThemeImg();
  for (int i = 1; i <= 3; ++i) SetShown(marks[i - 1], i == index);
}

}  // namespace screens
