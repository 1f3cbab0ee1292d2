// The theme choice shared by the options and theme dialogs: stores the theme, redraws the options
// dialog's preview and shows exactly the chosen theme's mark. Main thread.
#pragma once

#include <array>

#include "engine/scene/Node.h"
#include "engine/scene/Object.h"

namespace screens {

void ApplyTheme(int index, const std::array<engine::Ref<engine::Node>, 3>& marks);

}  // namespace screens
