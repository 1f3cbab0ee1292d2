// A paged view over given page nodes: the normalized position approaches the chosen page's position a
// little every frame (exponentially, `smooting` per second) while no drag holds it; a drag that moved at
// least a hundredth of a page picks the next or previous page. Page positions follow the count of visible
// page nodes. Watches its scroll view's drags (the view itself scrolls freely). Main thread only.
#pragma once

#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Node.h"
#include "game/ui/DragEvent.h"
#include "game/ui/ScrollRect.h"

class ScrollPage : public engine::Component, public DragHandler {
  ENGINE_COMPONENT(ScrollPage, "ScrollPage")

 public:
  engine::Ref<ScrollRect> mScrollRect;
  std::vector<float> pages;
  std::vector<engine::Ref<engine::Node>> ui_pages;
  float smooting = 8;
  float targethorizontal = 0;
  bool isDrag = false;
  double startime = 0;
  float delay = 0.1f;
  std::vector<engine::Ref<engine::Node>> ui_Toggles;
  std::vector<engine::Ref<engine::Node>> ui_Titles;

  void SetScrollPages(const std::vector<engine::Ref<engine::Node>>& newPages);
  void SetCurrentPage(int index);
  void MoveToPageIndex(int index) { SetCurrentPage(index); }
  void UpdatePages();
  void UpdateTogglesState();
  bool CanMove(float xPosDiff) const;
  void OnBeginDrag(const DragEvent& e) override;
  void OnEndDrag(const DragEvent& e) override;

  void Bind(engine::FieldBinder& binder) override;
  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  void Resnap();
};
