// The theme choice shared by the options and theme dialogs: builds their theme entries, one per row of the
// theme table, stores a choice, redraws the options dialog's preview and shows exactly the chosen theme's
// mark. The entries are built once, when the dialog wakes; the rest runs on a click. Main thread.
#pragma once

#include <array>
#include <functional>

#include "engine/scene/Node.h"
#include "engine/scene/Object.h"
#include "game/themes/TileThemeTable.h"

namespace screens {

using ThemeNodes = std::array<engine::Ref<engine::Node>, TileThemeTable::kCount>;

// Instances the entry template ("Prefabs/ThemeEntry") for each theme as "Theme1".."ThemeN", siblings
// right after `row`: an empty node of the dialog's template that gives the row's place and width. The
// entries share the width evenly; an entry wider than its share is scaled down to fit. Fills the preview
// images and marks by theme number - 1; a click on entry n calls choose(n). Without a row, nothing.
void BuildThemeEntries(engine::Node* row, const std::function<void(int)>& choose, ThemeNodes& previews,
                       ThemeNodes& marks);

void ApplyTheme(int index, const ThemeNodes& marks);

}  // namespace screens
