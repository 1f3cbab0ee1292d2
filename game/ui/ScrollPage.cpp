#include "game/ui/ScrollPage.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/FieldBinder.h"
#include "engine/scene/Runtime.h"
#include "engine/time/Clock.h"

void ScrollPage::Bind(engine::FieldBinder& b) {
  b.Component("mScrollRect", mScrollRect);
  b.Nodes("ui_pages", ui_pages);
  b.Value("smooting", smooting);
  b.Value("delay", delay);
  b.Nodes("ui_Toggles", ui_Toggles);
  b.Nodes("ui_Titles", ui_Titles);
}

void ScrollPage::Awake() {
  if (!mScrollRect && node()) mScrollRect = node()->GetComponent<ScrollRect>();
  if (mScrollRect) mScrollRect->AddDragObserver(this);
}

void ScrollPage::Start() {
  startime = engine::Clock::Current().time();
  SetCurrentPage(0);
}

void ScrollPage::Update() {
  ScrollRect* view = mScrollRect.get();
  if (!view || engine::Clock::Current().time() < startime + delay || pages.empty()) return;
  float position = view->horizontalNormalizedPosition();
  if (!isDrag && position != targethorizontal) {
    // A long frame must not overshoot the page.
    const float t = std::min(1.0f, engine::Clock::Current().deltaTime() * smooting);
    view->SetHorizontalNormalizedPosition(position + (targethorizontal - position) * t);
    UpdateTogglesState();
    // Still visibly on its way to the page: the next frame moves it on, input or not.
    constexpr float kSettled = 0.0005f;
    if (std::fabs(targethorizontal - view->horizontalNormalizedPosition()) > kSettled)
      engine::Runtime::Current().RequestNextFrame();
  }
  position = view->horizontalNormalizedPosition();
  const float clamped = std::clamp(position, pages.front(), pages.back());
  if (clamped != position) view->SetHorizontalNormalizedPosition(clamped);
}

bool ScrollPage::CanMove(float xPosDiff) const {
  if (pages.size() <= 1) return false;
  return std::fabs(xPosDiff) >= (pages[1] - pages[0]) * 0.01f;
}

void ScrollPage::OnBeginDrag(const DragEvent& e) {
  isDrag = true;
}

void ScrollPage::OnEndDrag(const DragEvent& e) {
  isDrag = false;
  Resnap();
}

void ScrollPage::Resnap() {
  if (pages.empty()) return;
  // If a rebuild of `pages` dropped the old target, the search finds nothing and page 0 is the
  // starting point.
  int a = 0;
  for (size_t i = 0; i < pages.size(); ++i) {
    if (pages[i] == targethorizontal) {
      a = static_cast<int>(i);
      break;
    }
  }
  const float position = mScrollRect ? mScrollRect->horizontalNormalizedPosition() : targethorizontal;
  const float diff = position - pages[a];
  // One step at most, however far the drag went. With pages 0, 0.5, 1 and target 0.5, position
  // 0.506 differs by more than 0.005, so the target becomes 1.
  if (CanMove(diff)) a = std::clamp(a + (diff > 0 ? 1 : -1), 0, static_cast<int>(pages.size()) - 1);
  targethorizontal = pages[a];
}

void ScrollPage::UpdatePages() {
  int visible = 0;
  for (auto& p : ui_pages) visible += p && p->activeSelf();
  if (visible == static_cast<int>(pages.size())) return;
  // With no visible node the old positions stay; three visible nodes give 0, 0.5 and 1. A single
  // page is handled apart because visible - 1 would divide by zero.
  if (visible > 0) {
    pages.clear();
    if (visible == 1) {
      pages.push_back(0);
    } else {
      for (int i = 0; i < visible; ++i)
        pages.push_back(static_cast<float>(i) / static_cast<float>(visible - 1));
    }
  }
  Resnap();
}

void ScrollPage::SetScrollPages(const std::vector<engine::Ref<engine::Node>>& newPages) {
  ui_pages = newPages;
  UpdatePages();
  UpdateTogglesState();
}

void ScrollPage::SetCurrentPage(int index) {
  UpdatePages();
  UpdateTogglesState();
  if (pages.empty()) return;
  index = std::clamp(index, 0, static_cast<int>(pages.size()) - 1);
  targethorizontal = pages[index];
}

void ScrollPage::UpdateTogglesState() {
  for (auto& t : ui_Titles)
    if (t) t->SetActive(false);
  for (auto& t : ui_Toggles) {
    if (!t) continue;
    t->SetActive(false);
    if (engine::Node* mark = t->child(0)) mark->SetActive(false);
  }
  for (size_t i = 0; i < ui_Toggles.size() && i < pages.size(); ++i)
    if (ui_Toggles[i]) ui_Toggles[i]->SetActive(true);
  for (size_t i = 0; i < pages.size(); ++i) {
    if (pages[i] != targethorizontal) continue;
    if (i < ui_Titles.size() && ui_Titles[i]) ui_Titles[i]->SetActive(true);
    if (i < ui_Toggles.size() && ui_Toggles[i])
      if (engine::Node* mark = ui_Toggles[i]->child(0)) mark->SetActive(true);
    break;
  }
}
