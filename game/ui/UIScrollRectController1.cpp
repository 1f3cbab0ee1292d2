/*
 * Builds a row of pages from a sample and moves it by setting anchored positions in routines,
 * while the ScrollRect does the free dragging. Start measures the row spacing and how many list
 * rows fit; SetMaxPageNum makes the copies, and SetPageNum or RemovePage changes how many of them
 * count. Drags and the automatic scroll both end in LocateTargetHorizontalItem, which clamps the
 * page, starts the move and updates titles and toggles. The page, title and toggle lists share one
 * index and are not shortened when the count drops, so pageNum, not the list size, says how many
 * pages are in use.
 */
#include "game/ui/UIScrollRectController1.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/FieldBinder.h"
#include "game/ui/BoxLayout.h"
#include "game/ui/NodeCopy.h"

namespace {
void SetActive(engine::Node* n, bool on) {
  if (n) n->SetActive(on);
}
// A missing node counts as width 0, so the layout sums need no null checks of their own.
float Width(const engine::Ref<engine::Node>& n) {
  return n ? n->Size().x : 0;
}
}  // namespace

void UIScrollRectController1::Bind(engine::FieldBinder& b) {
  b.Value("containVerticalMove", containVerticalMove);
  b.Value("horizontalMovePage", horizontalMovePage);
  b.Value("pageSpace", pageSpace);
  b.Value("eageSpace", eageSpace);
  b.Component("mScrollRect", mScrollRect);
  b.Value("decelerationRate", decelerationRate);
  b.Node("viewPort", viewPort);
  b.Node("titleSample", titleSample);
  b.Node("horizontalScrollArea", horizontalScrollArea);
  b.Node("pageSample", pageSample);
  b.Node("togglesLayout", togglesLayout);
  b.Node("toggleSample", toggleSample);
  b.Value("verticalItemHeight", verticalItemHeight);
}

void UIScrollRectController1::Awake() {
  if (!mScrollRect && node()) mScrollRect = node()->GetComponent<ScrollRect>();
  if (mScrollRect) mScrollRect->SetDragReceiver(this);
}

void UIScrollRectController1::Start() {
  // The Ref is tested because the view may call the listener after this component is gone.
  if (containVerticalMove && mScrollRect)
    mScrollRect->AddValueChangedListener([self = engine::Ref<UIScrollRectController1>(this)](engine::Vec2 p) {
      if (self) self->SetPageItemsVisible(p);
    });
  VerticalitemSpacing = 0;
  if (pageSample) {
    if (auto* layout = pageSample->GetComponent<BoxLayout>())
      VerticalitemSpacing = layout->spacing;
    else if (pageSample->grid)
      VerticalitemSpacing = pageSample->grid->spacing.y;
  }
  const engine::Vec2 view = viewPort ? viewPort->Size() : engine::Vec2{};
  const float rowUnit = verticalItemHeight + VerticalitemSpacing;
  // The two extra rows cover those cut off at the top and bottom edges. A view 1000 high with a
  // unit of 210 holds 4 whole rows, so 6 are shown.
  canShowVerticalItemNum = static_cast<int>(view.y / (rowUnit > 0 ? rowUnit : kRowFallback)) + 2;
  const float pw = PageWidth();
  canShowHorizontalPageNum = (pw > 0 ? static_cast<int>(view.x / pw) : 0) + 2;
  // The sample itself serves as page 0. The lists may already be filled if SetMaxPageNum ran
  // before Start, and then they are kept.
  if (pages.empty() && pageSample) {
    pages.push_back(pageSample);
    if (titleSample) titles.push_back(titleSample);
    if (toggleSample) toggles.push_back(toggleSample);
  }
}

float UIScrollRectController1::PageWidth() const {
  return Width(pageSample);
}

// Every page brings one gap, and the last one's is taken off again. With an edge of 20, pages of
// 600, a gap of 10 and 4 pages: 40 + 2440 - 10 = 2470.
float UIScrollRectController1::RowWidth(int num) const {
  return eageSpace * 2 + (PageWidth() + pageSpace) * static_cast<float>(num) - pageSpace;
}

void UIScrollRectController1::PlacePages() {
  for (size_t i = 0; i < pages.size(); ++i) {
    engine::Node* p = pages[i].get();
    if (!p) continue;
    p->rect.anchoredPosition.x = eageSpace + (PageWidth() + pageSpace) * static_cast<float>(i);
  }
}

// Makes sure at least num pages, titles and toggles exist, with the sample as the first of each.
// It does not switch pages on or off; SetPageNum does that.
void UIScrollRectController1::SetMaxPageNum(int num) {
  pageNum = std::max(num, 0);
  if (pageSample) {
    if (pages.empty()) pages.push_back(pageSample);
    // A second call reuses the copies it made before.
    while (static_cast<int>(pages.size()) < pageNum) {
      engine::Node* copy = NodeCopy::Clone(pageSample.get(), pageSample->parent());
      // The list size before the push is the new page's index, so the first copy gets the suffix
      // 1.
      copy->name = pageSample->name + std::to_string(pages.size());
      pages.push_back(copy);
    }
    for (size_t i = 0; i < pages.size(); ++i) {
      if (!pages[i]) continue;
      pages[i]->rect.anchoredPosition.y = 0;
    }
    PlacePages();
  }
  if (engine::Node* row = horizontalScrollArea.get()) row->SetSize({RowWidth(pageNum), row->Size().y});
  auto fill = [&](std::vector<engine::Ref<engine::Node>>& list, const engine::Ref<engine::Node>& sample) {
    if (!sample) return;
    if (list.empty()) list.push_back(sample);
    while (static_cast<int>(list.size()) < pageNum) {
      engine::Node* copy = NodeCopy::Clone(sample.get(), sample->parent());
      copy->name = sample->name + std::to_string(list.size());
      list.push_back(copy);
    }
  };
  fill(titles, titleSample);
  fill(toggles, toggleSample);
  UpdateTogglesLayout(pageNum);
  UpdateTitlesAndToggles();
}

// Changes only how many of the existing pages are in use: it makes no copies and leaves
// currentPageIndex alone, so a caller that lowers the count must correct the index, as RemovePage
// does.
void UIScrollRectController1::SetPageNum(int num) {
  pageNum = std::max(num, 0);
  for (size_t i = 0; i < pages.size(); ++i) SetActive(pages[i].get(), static_cast<int>(i) < pageNum);
  if (engine::Node* row = horizontalScrollArea.get()) row->SetSize({RowWidth(pageNum), row->Size().y});
  UpdateTogglesLayout(pageNum);
  if (containVerticalMove) RefreshVisibility();
}

void UIScrollRectController1::RemovePage(engine::Node* page) {
  auto it = std::find_if(pages.begin(), pages.end(), [page](auto& p) { return p.get() == page; });
  // The null test matters because an empty Ref in the list would otherwise match a null page.
  if (!page || it == pages.end()) return;
  page->SetActive(false);
  // Copied before the erase, which invalidates the iterator. The removed page goes to the end as a
  // spare: A, B, C without B becomes A, C, B, and with the count at 2 B stays hidden.
  engine::Ref<engine::Node> moved = *it;
  pages.erase(it);
  pages.push_back(moved);
  PlacePages();
  SetPageNum(pageNum - 1);
  // The current page may have been the last one.
  currentPageIndex = std::clamp(currentPageIndex, 0, std::max(pageNum - 1, 0));
  UpdateTitlesAndToggles();
}

void UIScrollRectController1::UpdateTogglesLayout(int num) {
  for (size_t i = 0; i < toggles.size(); ++i) {
    engine::Node* t = toggles[i].get();
    if (!t) continue;
    const bool shown = static_cast<int>(i) < num;
    t->SetActive(shown);
    if (!shown) SetActive(t->child(0), false);
  }
  if (!togglesLayout) return;
  const float w = Width(toggleSample);
  const float W = Width(togglesLayout);
  // Reckons 1.5 toggle widths per toggle and 0.2 per gap, then halves what is left. With a layout
  // 720 wide and 3 toggles of 40: 720 - (16 + 180) = 524, so the padding is 262 on each side.
  const int whole =
      static_cast<int>(W - (w * 0.2f * static_cast<float>(num - 1) + w * 1.5f * static_cast<float>(num)));
  const int padding = whole / 2;
  if (auto* layout = togglesLayout->GetComponent<BoxLayout>()) {
    layout->paddingLeft = static_cast<float>(padding);
    layout->paddingRight = static_cast<float>(padding);
  } else if (togglesLayout->grid) {
    togglesLayout->grid->padding.x = static_cast<float>(padding);
  }
}

// Toggles are shown up to pageNum, not up to the list size, because spares from a larger count
// stay in the list.
void UIScrollRectController1::UpdateTitlesAndToggles() {
  if (!titles.empty()) {
    for (auto& t : titles) SetActive(t.get(), false);
    if (currentPageIndex >= 0 && currentPageIndex < static_cast<int>(titles.size()))
      SetActive(titles[currentPageIndex].get(), true);
  }
  for (auto& t : toggles) {
    if (!t) continue;
    t->SetActive(false);
    SetActive(t->child(0), false);
  }
  for (int i = 0; i < pageNum && i < static_cast<int>(toggles.size()); ++i) SetActive(toggles[i].get(), true);
  if (currentPageIndex >= 0 && currentPageIndex < static_cast<int>(toggles.size()))
    if (engine::Node* t = toggles[currentPageIndex].get()) SetActive(t->child(0), true);
}

// Moves the row so that the page at index is in view, or, with a non-zero space, the page that
// many places before it. The index still becomes the current page at once, while the row may be
// moving, so the next drag or automatic step counts from the new page.
void UIScrollRectController1::LocateTargetHorizontalItem(int index, int space, bool playAnim, bool longer) {
  engine::Node* row = horizontalScrollArea.get();
  if (!row || pageNum <= 0) return;
  index = std::clamp(index, 0, pageNum - 1);
  const float pw = PageWidth();
  const float viewW = Width(viewPort);
  float offset = (pw + pageSpace) * static_cast<float>(space != 0 && index > 0 ? index - space : index);
  // Keeps the row's end from being pulled inside the view: with a row of 2470 and a view of 720,
  // the last of 4 pages stops at 1750 instead of 1830.
  offset = std::min(offset, row->Size().x - viewW);
  // The first and last pages rest at the row's ends; inner ones are centred. With a view of 720,
  // pages of 600, an edge of 20 and a gap of 10, page 1 gets 610 - 40 = 570. It lies at x = 630,
  // which leaves 60 on either side.
  if (index > 0 && index < pageNum - 1) offset += (viewW - pw - eageSpace * 2) * -0.5f;
  const float target = -offset;
  if (playAnim) {
    if (moveRoutine_[0]) StopRoutine(moveRoutine_[0]);
    moveRoutine_[0] = StartRoutine(MoveRoutine(row, 0, row->rect.anchoredPosition.x, target, longer, false));
  } else {
    row->rect.anchoredPosition.x = target;
  }
  currentPageIndex = index;
  UpdateTitlesAndToggles();
}

// Scrolls the current page's list so that the row at index has space rows above it. It relies on
// the spacing that Start measured.
void UIScrollRectController1::LocateTargetVerticalItem(int index, int space, bool playAnim, bool longer) {
  if (currentPageIndex < 0 || currentPageIndex >= static_cast<int>(pages.size())) return;
  engine::Node* page = pages[currentPageIndex].get();
  if (!page) return;
  const float limit = page->Size().y - (viewPort ? viewPort->Size().y : 0);
  const int rows = index > 0 ? index - space : 0;
  const float want = (verticalItemHeight + VerticalitemSpacing) * static_cast<float>(rows);
  // The list stops at its end when it is taller than the view. With a unit of 210, index 10 and
  // space 2, 1680 is wanted, but a page 2100 high in a view of 800 stops at 1300.
  const float target = limit > 0 && limit < want ? limit : want;
  if (playAnim) {
    if (moveRoutine_[1]) StopRoutine(moveRoutine_[1]);
    moveRoutine_[1] = StartRoutine(MoveRoutine(page, 1, page->rect.anchoredPosition.y, target, longer, true));
  } else {
    page->rect.anchoredPosition.y = target;
    RefreshVisibility();
  }
}

// Moves evenly, reckoning each step from the fixed start so that rounding does not add up. The
// target is a Ref tested on every step because the node may be destroyed between frames.
engine::Routine UIScrollRectController1::MoveRoutine(engine::Ref<engine::Node> target, int axis, float from,
                                                     float to, bool longer, bool refreshVisibility) {
  const int steps = longer ? 25 : 10;
  for (int i = 1; i <= steps; ++i) {
    if (!target) co_return;
    const float v = from + (to - from) / static_cast<float>(steps) * static_cast<float>(i);
    (axis == 0 ? target->rect.anchoredPosition.x : target->rect.anchoredPosition.y) = v;
    if (refreshVisibility) RefreshVisibility();
    // Two steps share a frame, so 10 steps take 5 waits and 25 steps take 12, with the last step
    // after the final wait.
    if (i % 2 == 0) co_await engine::NextFrame();
  }
}

void UIScrollRectController1::SetPageItemsVisible(engine::Vec2 pos) {
  RefreshVisibility();
}

// Switches the first child of each row in the current page only, leaving the rows themselves
// alone. The row count comes from Start; until then it is 0 and the window is empty.
void UIScrollRectController1::RefreshVisibility() {
  if (currentPageIndex < 0 || currentPageIndex >= static_cast<int>(pages.size())) return;
  engine::Node* page = pages[currentPageIndex].get();
  if (!page) return;
  const float unit =
      verticalItemHeight + VerticalitemSpacing > 0 ? verticalItemHeight + VerticalitemSpacing : kRowFallback;
  int row = static_cast<int>(page->rect.anchoredPosition.y / unit);
  // A list pulled down past its top has a negative position; its window still begins at row 0.
  if (row < 0) row = 0;
  for (size_t i = 0; i < page->childCount(); ++i) {
    const int idx = static_cast<int>(i);
    SetActive(page->child(i)->child(0), idx >= row && idx < row + canShowVerticalItemNum);
  }
}

void UIScrollRectController1::StartAutoScroll(float time) {
  autoScroll = true;
  autoScrollTime = time;
  autoScrollOrder = true;
  RestartAutoScroll();
}

// Ends the routine but leaves autoScroll set. That is how OnBeginDrag can pause the scrolling and
// OnEndDrag take it up again.
void UIScrollRectController1::StopAutoScroll() {
  if (autoScrollRoutine_) StopRoutine(autoScrollRoutine_);
  autoScrollRoutine_ = 0;
}

void UIScrollRectController1::RestartAutoScroll() {
  StopAutoScroll();
  autoScrollRoutine_ = StartRoutine(AutoScrollRoutine());
}

// Runs to one end and back: with 3 pages the order is 0, 1, 2, 1, 0. With a single page the
// targets -1 and 1 are both clamped to 0. The direction is kept in a member, so it survives a
// restart after a drag.
engine::Routine UIScrollRectController1::AutoScrollRoutine() {
  while (true) {
    co_await engine::Seconds(autoScrollTime);
    int target;
    if (autoScrollOrder) {
      if (currentPageIndex < pageNum - 1) {
        target = currentPageIndex + 1;
      } else {
        autoScrollOrder = false;
        target = currentPageIndex - 1;
      }
    } else {
      if (currentPageIndex > 0) {
        target = currentPageIndex - 1;
      } else {
        autoScrollOrder = true;
        target = currentPageIndex + 1;
      }
    }
    // Without deceleration 0, speed left from an earlier drag could go on moving the row against
    // the routine.
    if (mScrollRect) mScrollRect->SetDecelerationRate(0);
    LocateTargetHorizontalItem(target, 0, true, true);
  }
}

void UIScrollRectController1::OnBeginDrag(const DragEvent& e) {
  isReady = false;
  beginDragPosition = e.position;
  StopAutoScroll();
}

void UIScrollRectController1::OnDrag(const DragEvent& e) {
  currentDragPosition = e.position;
  ScrollRect* view = mScrollRect.get();
  if (!view) return;
  // isReady stays false until the first real movement, and the view hears nothing of the drag
  // before that. The axis flags and content are changed only when the axis differs from the one
  // already set.
  if (!isReady) {
    const engine::Vec2 d = currentDragPosition - beginDragPosition;
    if (d.x * d.x + d.y * d.y < 1e-10f) return;
    if (std::fabs(d.x) > std::fabs(d.y)) {
      if (!view->horizontal()) {
        view->SetVertical(false);
        view->SetHorizontal(true);
        view->SetContent(horizontalScrollArea.get());
      }
    } else if (!view->vertical()) {
      view->SetHorizontal(false);
      view->SetVertical(true);
      if (currentPageIndex >= 0 && currentPageIndex < static_cast<int>(pages.size()))
        view->SetContent(pages[currentPageIndex].get());
    }
    isReady = true;
    // Page moves set the rate to 0, so each drag has to restore it. The view then takes this event
    // as the start of the drag, before its first OnDrag.
    view->SetDecelerationRate(decelerationRate);
    view->OnBeginDrag(e);
  }
  view->OnDrag(e);
}

void UIScrollRectController1::OnEndDrag(const DragEvent& e) {
  ScrollRect* view = mScrollRect.get();
  if (isReady && view) {
    view->OnEndDrag(e);
    if (view->horizontal() && horizontalMovePage) {
      view->SetDecelerationRate(0);
      // Only the direction from start to last position counts, not the distance: from x = 400 to
      // 300 leads to the next page. With equal positions the row slides back to the current page.
      int target = currentPageIndex;
      if (currentDragPosition.x < beginDragPosition.x)
        target = currentPageIndex + 1;
      else if (currentDragPosition.x > beginDragPosition.x)
        target = currentPageIndex - 1;
      LocateTargetHorizontalItem(target, 0, true, false);
    }
  }
  // Whatever the drag was (a tap, a list scroll), the automatic scrolling it paused goes on.
  if (autoScroll) RestartAutoScroll();
  // Cleared last, since the choice of page above still compares the two positions.
  beginDragPosition = {};
  currentDragPosition = {};
}
