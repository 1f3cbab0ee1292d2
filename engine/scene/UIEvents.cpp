/*
 * Routes a tap to code: Click takes the button or toggle path, and a widget without a callback
 * falls back to SendUp with its handler name. A toggle goes through SetToggle, which switches off
 * others in its group before reporting itself.
 */
#include "engine/scene/UIEvents.h"

#include "engine/log/Log.h"
#include "engine/scene/Component.h"
#include "engine/scene/Node.h"

namespace engine {

bool UIEvents::SendUp(Node* node, const std::string& name) {
  for (Node* n = node; n; n = n->parent()) {
    for (auto& c : n->components()) {
      // Inactive or disabled components are passed over; the first to return true ends the search.
      if (c->isActiveAndEnabled() && c->OnUIEvent(name)) return true;
    }
  }
  Log::Warning("UI event '" + name + "' from '" + (node ? node->Path() : "?") + "' has no handler");
  return false;
}

void UIEvents::SetToggle(Node* node, bool isOn) {
  if (!node || !node->toggle) return;
  ToggleWidget& t = *node->toggle;
  // No change means no report, so tapping a grouped toggle that is already on does nothing, though
  // Click returns true.
  if (t.isOn == isOn) return;
  t.isOn = isOn;
  if (!t.group.empty() && isOn && node->parent()) {
    for (auto& sibling : node->parent()->children()) {
      if (sibling.get() != node && sibling->toggle && sibling->toggle->group == t.group &&
          sibling->toggle->isOn) {
        // With B tapped while A is on, A reports off before B reports on; passing false keeps the
        // call from visiting siblings again.
        SetToggle(sibling.get(), false);
      }
    }
  }
  if (Node* g = t.graphic.get()) g->SetActive(isOn);
  if (t.onValueChanged) {
    auto cb = t.onValueChanged;
    cb(isOn);
  } else if (!t.handler.empty()) {
    SendUp(node, t.handler);
  }
}

bool UIEvents::Click(Node* node, std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    return false;
  };
  if (!node) return fail("no node");
  if (node->button) {
    if (!node->button->interactable) return fail("button '" + node->Path() + "' is not interactable");
    if (node->button->onPress) {
      auto press = node->button->onPress;
      press();
    }
    if (node->button->onClick) {
      auto cb = node->button->onClick;  // the handler may replace itself
      cb();
      return true;
    }
    // When no component takes the event, SendUp returns false and fail supplies the reason.
    if (!node->button->handler.empty()) return SendUp(node, node->button->handler) || fail("no handler");
    return fail("button '" + node->Path() + "' has no click handler");
  }
  if (node->toggle) {
    if (!node->toggle->interactable) return fail("toggle '" + node->Path() + "' is not interactable");
    // A toggle in a group stays on when tapped again, like a radio button.
    bool next = node->toggle->group.empty() ? !node->toggle->isOn : true;
    SetToggle(node, next);
    return true;
  }
  return fail("node '" + node->Path() + "' has no button or toggle");
}

}  // namespace engine
