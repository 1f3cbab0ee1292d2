#include "game/screens/UISaveNotice.h"

#include "engine/log/Log.h"
#include "engine/scene/FieldBinder.h"
#include "engine/scene/Node.h"
#include "engine/scene/Template.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/time/Clock.h"
#include "game/board/UIGame.h"
#include "game/screens/ScreenHelpers.h"
#include "game/screens/UIAchievement.h"
#include "game/screens/UIControl.h"

UISaveNotice* UISaveNotice::AddTo(engine::Node* canvas) {
  engine::Node* n = canvas ? engine::Template::Instantiate(kTemplate, canvas) : nullptr;
  UISaveNotice* notice = n ? n->GetComponent<UISaveNotice>() : nullptr;
  if (!notice) engine::Log::Error(std::string("UISaveNotice: no notice in ") + kTemplate);
  return notice;
}

void UISaveNotice::Bind(engine::FieldBinder& b) {
  b.Node("mBanner", mBanner);
  b.Node("mTitle", mTitle);
  b.Node("mMessage", mMessage);
}

void UISaveNotice::Awake() {
  Show(false, false);
}

bool UISaveNotice::Shown() const {
  const engine::Node* banner = mBanner.get();
  return banner && banner->activeSelf();
}

void UISaveNotice::Update() {
  engine::Prefs& prefs = engine::PlayerPrefs::Get();
  const bool failing = !prefs.SaveFailure().empty() && prefs.HasUnsavedChanges();
  if (!failing) {
    sinceRetry_ = 0;
    if (Shown()) {
      engine::Log::Info("UISaveNotice: the progress is saved again");
      Show(false, false);
    }
    return;
  }
  if (!Shown()) engine::Log::Info("UISaveNotice: shown (" + prefs.SaveFailure() + ")");
  Show(true, prefs.SaveFailedForSpace());
  // A batch still open commits at its own end; the retry waits for it.
  sinceRetry_ += engine::Clock::Current().unscaledDeltaTime();
  if (sinceRetry_ < kRetrySeconds || prefs.InBatch()) return;
  sinceRetry_ = 0;
  if (prefs.Save()) {
    engine::Log::Info("UISaveNotice: the progress is saved again");
    Show(false, false);
  }
}

void UISaveNotice::Show(bool shown, bool noSpace) {
  if (shown) {
    screens::SetText(mTitle, kTitle);
    screens::SetText(mMessage, noSpace ? kNoSpaceText : kOtherText);
    Place();
  }
  screens::SetShown(mBanner, shown);
}

// Where it hides no button: over the game screen's header (its title and pair count only), over the
// achievements' count (their collect button fills the foot), else at the foot of the screen (the menus keep
// their buttons in the top corners; only the page dots and the home screen's footer line go under it).
void UISaveNotice::Place() {
  engine::Node* banner = mBanner.get();
  if (!banner) return;
  const UIControl* control = UIControl::gUIControl;
  const UIDialog* game = control ? control->uigame.get() : nullptr;
  const UIDialog* achievements = control ? control->uiAchievement.get() : nullptr;
  const bool overHeader = game && game->IsShow();
  const bool overCount = !overHeader && achievements && achievements->IsShow();
  const bool top = overHeader || overCount;
  const float edge = top ? 1.0f : 0.0f;
  banner->rect.anchorMin = banner->rect.anchorMax = {0.5f, edge};
  banner->rect.pivot = {0.5f, edge};
  const float fromEdge = overCount ? kCountTop : kMargin;
  banner->rect.anchoredPosition = {0, top ? -fromEdge : fromEdge, 0};
  // Over the header it covers the header whole; elsewhere it keeps clear of the buttons above and below.
  banner->rect.sizeDelta.y = overHeader ? kHeaderHeight : kFootHeight;
}
