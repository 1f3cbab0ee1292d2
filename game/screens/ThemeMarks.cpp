/*
 * Lays out one entry per theme along a placeholder row, then handles the choice made there.
 * BuildThemeEntries fills the caller's preview and mark arrays, and ApplyTheme later takes the
 * same marks to move the visible one. Theme numbers start at 1 while the arrays and the theme
 * table start at 0, hence the n - 1 throughout.
 */
#include "game/screens/ThemeMarks.h"

#include <algorithm>
#include <string>

#include "engine/scene/Template.h"
#include "game/progress/DataGameUser.h"
#include "game/screens/ScreenHelpers.h"
#include "game/screens/UIControl.h"
#include "game/screens/UIOption.h"

namespace screens {
namespace {
constexpr float kEntryGap = 8;  // between two entries at full size
}  // namespace

void BuildThemeEntries(engine::Node* row, const std::function<void(int)>& choose, ThemeNodes& previews,
                       ThemeNodes& marks) {
  engine::Node* panel = row ? row->parent() : nullptr;
  if (!panel) return;
  const engine::Vec3 centre = row->rect.anchoredPosition;
  const float share = row->rect.sizeDelta.x / TileThemeTable::kCount;
  int index = row->GetSiblingIndex();
  for (int n = 1; n <= TileThemeTable::kCount; ++n) {
    engine::Node* entry = engine::Template::Instantiate("Prefabs/ThemeEntry", panel);
    if (!entry) return;  // the template's error is logged
    entry->name = "Theme" + std::to_string(n);
    entry->SetSiblingIndex(++index);
    // With a share of 100, an entry 120 wide gets 100 / 128, about 0.78, while one 80 wide would
    // get more than 1 and is held at full size.
    const float scale = std::min(1.0f, share / (entry->rect.sizeDelta.x + kEntryGap));
    entry->localScale = {scale, scale};
    // Centres the entries on the row. With four themes and a share of 100, the offsets are -150,
    // -50, 50 and 150.
    const float offset = (static_cast<float>(n) - (TileThemeTable::kCount + 1) / 2.0f) * share;
    entry->rect.anchoredPosition = {centre.x + offset, centre.y, centre.z};
    // The click comes long after this function has returned, so `choose` and `n` are captured by
    // value; a reference to either could dangle.
    if (entry->button) entry->button->onClick = [choose, n] { choose(n); };
    engine::Node* preview = entry->Find("Preview");
    if (preview && preview->image)
      preview->image->sprite = "previews/" + std::string(TileThemeTable::kThemes[n - 1].folder);
    // The thumbnails alone do not say which look is which; the name under each does.
    if (engine::Node* name = entry->Find("Name"); name && name->text)
      name->text->text = std::string(TileThemeTable::kThemes[n - 1].title);
    previews[n - 1] = preview;
    marks[n - 1] = entry->Find("Mark");
    SetShown(marks[n - 1], n == 1);  // as drawn before the first show sets the stored theme's mark
  }
}

// The choice is stored before the options dialog redraws, because UpdateThemeImg is not passed the
// index. An index that matches no entry hides every mark.
void ApplyTheme(int index, const ThemeNodes& marks) {
  if (DataGameUser* user = DataGameUser::Instance()) user->SetUserTheme(index);
  if (UIControl* control = UIControl::gUIControl; control && control->uioption)
    control->uioption->UpdateThemeImg();
  for (int i = 1; i <= TileThemeTable::kCount; ++i) SetShown(marks[i - 1], i == index);
}

}  // namespace screens
