/*
 * Turns the UI events "Exit" and "Cancel" into a close; Exit runs the close steps before it calls
 * AdSdk, and other event names return false as unhandled.
 */
#include "services/ads/UIQuitWindow.h"

#include "services/ads/AdSdk.h"

namespace VantorSDK {

void UIQuitWindow::Exit() {
  if (state() != WILL_CLOSE) Close();
  if (AdSdk* sdk = AdSdk::Instance()) sdk->SentToBack();
}

void UIQuitWindow::Cancel() {
  if (state() != WILL_CLOSE) Close();
}

bool UIQuitWindow::OnUIEvent(std::string_view name) {
  if (name == "Exit") {
    Exit();
    return true;
  }
  if (name == "Cancel") {
    Cancel();
    return true;
  }
  return false;
}

}  // namespace VantorSDK
