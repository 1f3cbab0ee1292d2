// Dialogs that record their callbacks and hooks with the frame and time they ran, and a fixture with a
// canvas, a screen controller and a fixed frame time, for the dialog framework tests.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/PlatformInfo.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Tween.h"
#include "game/screens/UIControl.h"
#include "game/ui/DialogPlatform.h"
#include "game/ui/UIDialog.h"
#include "game/ui/UIFloatDialog.h"
#include "tests/support/TestHost.h"

namespace dialog_test {

struct Event {
  std::string what;
  uint64_t frame;
  double time;
};

// Events of every recording dialog of a test, in the order they happened.
struct Journal {
  std::vector<Event> events;
  void Add(const std::string& what) {
    auto& c = engine::Runtime::Current().clock();
    events.push_back({what, c.frameCount(), c.time()});
  }
  int Count(const std::string& what) const {
    int n = 0;
    for (auto& e : events) n += e.what == what;
    return n;
  }
  const Event* Find(const std::string& what) const {
    for (auto& e : events)
      if (e.what == what) return &e;
    return nullptr;
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> out;
    for (auto& e : events) out.push_back(e.what);
    return out;
  }
};

// Hooks of a recording dialog; `name` prefixes its events ("Home.BeforeShow").
template <class Base>
struct Recording : Base {
  Journal* journal = nullptr;
  std::string label;
  void Note(const std::string& what) {
    if (journal) journal->Add(label + "." + what);
  }
  void ArmCallbacks() {
    this->beforeShowCallback = [this] { Note("beforeShowCallback"); };
    this->afterShowCallback = [this] { Note("afterShowCallback"); };
    this->beforeCloseCallback = [this] { Note("beforeCloseCallback"); };
    this->afterCloseCallback = [this] { Note("afterCloseCallback"); };
    this->afterJumpToCallback = [this] { Note("afterJumpToCallback"); };
  }

 protected:
  void BeforeShow() override { Note("BeforeShow"); }
  void AfterShow() override { Note("AfterShow"); }
  void BeforeClose() override { Note("BeforeClose"); }
  void AfterClose() override { Note("AfterClose"); }
};

struct RecDialog : Recording<UIDialog> {
  ENGINE_COMPONENT(RecDialog, "RecDialog")
};
struct RecFloat : Recording<UIFloatDialog> {
  ENGINE_COMPONENT(RecFloat, "RecFloat")
};

// A tween entry of a dialog: absent (an empty entry) or a duration and a start delay.
struct TweenEntry {
  float duration;
  float delay;
};
using AnimEntries = std::vector<std::optional<TweenEntry>>;

class DialogFixture : public ::testing::Test {
 protected:
  static constexpr double kFrame = 0.02;

  DialogFixture() : host(kFrame) {
    canvas = host.scene().CreateRoot("Canvas");
    control = canvas->AddChild("Control")->AddComponent<UIControl>();
    host.RunFrames(1);
  }
  ~DialogFixture() override {
    DialogPlatform::SetIsAndroid(nullptr);
    engine::PlatformInfo::Reset();
  }

  // A hidden dialog under `parent` (the canvas by default) with one tween child per present entry.
  template <class T = RecDialog>
  T* Make(const std::string& name, const AnimEntries& anims = {}, engine::Node* parent = nullptr) {
    engine::Node* n = (parent ? parent : canvas)->AddChild(name);
    T* d = n->AddComponent<T>();
    d->journal = &journal;
    d->label = name;
    for (size_t i = 0; i < anims.size(); ++i) {
      if (!anims[i]) {
        d->anims.emplace_back();
        continue;
      }
      engine::Node* tn = n->AddChild(name + "Tween" + std::to_string(i));
      auto* t = tn->AddComponent<engine::Tween>();
      t->kind = engine::TweenKind::Scale;
      t->from = {0.5f, 0.5f};
      t->to = {1, 1};
      t->duration = anims[i]->duration;
      t->delay = anims[i]->delay;
      t->SetEnabled(false);
      d->anims.emplace_back(t);
    }
    n->SetActive(false);
    return d;
  }

  // Runs frames until the event was recorded; false when it does not come within the limit.
  bool RunUntilEvent(const std::string& what, int maxFrames = 500) {
    return host.RunUntil([&] { return journal.Find(what) != nullptr; }, maxFrames);
  }
  double Now() { return host.runtime().clock().time(); }
  uint64_t Frame() { return host.runtime().clock().frameCount(); }
  UIDialog* Top() { return control->mCurrentTopDialog.get(); }

  testing_support::TestHost host;
  engine::Node* canvas = nullptr;
  UIControl* control = nullptr;
  Journal journal;
};

}  // namespace dialog_test
