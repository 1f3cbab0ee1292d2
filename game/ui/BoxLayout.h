// Lays the active children of its node out in a row (horizontal) or a column (vertical, from the top)
// with a spacing and paddings; a row is centred in its node, a column centred across it. With
// `fitContent` the node's size along the axis follows its children (list pages that scroll). Arranges
// in every late update and on demand. Main thread.
#pragma once

#include "engine/scene/Component.h"

class BoxLayout : public engine::Component {
  ENGINE_COMPONENT(BoxLayout, "BoxLayout")

 public:
  bool horizontal = false;
  float spacing = 0;
  float paddingLeft = 0, paddingRight = 0, paddingTop = 0, paddingBottom = 0;
  bool fitContent = false;

  void Arrange();

  void Bind(engine::FieldBinder& binder) override;
  void LateUpdate() override { Arrange(); }
};
