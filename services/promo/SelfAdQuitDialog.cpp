#include "services/promo/SelfAdQuitDialog.h"

#include <algorithm>

#include "engine/log/Log.h"
#include "engine/platform/LinkOpener.h"
#include "engine/scene/Layout.h"
#include "services/ads/AdSdk.h"
#include "services/core/VantorUtils.h"
#include "services/promo/PromoPicture.h"

namespace VantorSDK {

void SelfAdQuitDialog::Bind(engine::FieldBinder& binder) {
  binder.Node("uiAdImage", uiAdImage);
  binder.Node("uiCloseBtn", uiCloseBtn);
  binder.Node("uiMoreBtn", uiMoreBtn);
  binder.Node("uiExitBtn", uiExitBtn);
  binder.Node("uiChild", uiChild);
}

void SelfAdQuitDialog::SetAd(const SelfAdUnit& unit) {
  engine::Log::Info("SetAd adUnit = " + unit.assetName);
  adUnit = unit;
}

void SelfAdQuitDialog::ShowQuitDialog() {
  if (node() && !node()->activeSelf()) node()->SetActive(true);
  FitPanel();
  if (uiChild) uiChild->SetActive(false);
  StartRoutine(LoadPicture());
}

engine::Routine SelfAdQuitDialog::LoadPicture() {
  if (!adUnit) {
    OnSetTextureFinish();
    co_return;
  }
  // Taken before the wait, so the file to load is fixed even if SetAd replaces the unit during
  // that frame.
  const std::string fileUrl = PromoPicture::FileUrlOf(adUnit->texture);
  co_await engine::NextFrame();
  std::string error = PromoPicture::LoadInto(fileUrl, uiAdImage.get());
  VantorUtils::Log("SelfAdQuitDialog picture " + fileUrl + " loaded, error: " + error);
  OnSetTextureFinish();
}

void SelfAdQuitDialog::OnSetTextureFinish() {
  if (uiChild) uiChild->SetActive(true);
  Show();
}

void SelfAdQuitDialog::FitPanel() {
  engine::Node* panel = uiChild.get();
  if (!panel || !node()) return;
  // A view made shorter by a banner: the panel shrinks evenly to fit it, with a margin above and below.
  const float room = engine::Layout::LocalRect(node()).h - 2 * kPanelMargin;
  const float tall = panel->rect.sizeDelta.y;
  const float s = tall > 0 && room < tall ? std::max(0.5f, room / tall) : 1.0f;
  panel->localScale = {s, s};
}

bool SelfAdQuitDialog::IsShowing() const {
  return node() && node()->activeInHierarchy() && state() != WILL_CLOSE && state() != HIDDEN;
}

void SelfAdQuitDialog::OnExitBtn() {
  // A dialog already closing is not closed twice, but the request to send the app back is still
  // made.
  if (state() != WILL_CLOSE) Close();
  if (AdSdk* sdk = AdSdk::Instance()) sdk->SentToBack();
}

void SelfAdQuitDialog::onCancelBtn() {
  if (state() != WILL_CLOSE) Close();
}

void SelfAdQuitDialog::OnAdClick() {
  if (adUnit) engine::LinkOpener::Open(adUnit->url);
}

bool SelfAdQuitDialog::OnUIEvent(std::string_view name) {
  if (name == "OnExitBtn") {
    OnExitBtn();
  } else if (name == "onCancelBtn" || name == "OnMoreBtn") {
    onCancelBtn();
  } else if (name == "OnAdClick") {
    OnAdClick();
  } else {
    return false;
  }
  return true;
}

}  // namespace VantorSDK
