#include "game/screens/DialogLoader.h"

#include <string>

#include "engine/log/Log.h"
#include "engine/scene/Template.h"
#include "game/screens/DialogTable.h"
#include "game/screens/UIControl.h"
#include "game/ui/UIDialog.h"

void DialogLoader::Begin(UIControl& control, bool lazy) {
  control_ = &control;
  const auto rows = MainSceneDialogs();
  made_.assign(rows.size(), nullptr);
  done_.assign(rows.size(), false);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (!lazy || rows[i].firstScreen) MakeRow(i);
  }
}

void DialogLoader::Start() {
  // The controller started first (it sits before this on the canvas) and closed what was made.
  started_ = true;
  if (Pending() > 0) StartRoutine(LoadInIdleFrames());
}

engine::Routine DialogLoader::LoadInIdleFrames() {
  for (std::size_t i = 0; i < done_.size(); ++i) {
    if (done_[i]) continue;
    co_await engine::NextFrame();
    if (!done_[i]) MakeRow(i);
  }
}

void DialogLoader::Finish() {
  for (std::size_t i = 0; i < done_.size(); ++i) {
    if (!done_[i]) MakeRow(i);
  }
}

int DialogLoader::Pending() const {
  int count = 0;
  for (bool d : done_) count += !d;
  return count;
}

void DialogLoader::FinishCurrent() {
  UIControl* control = UIControl::gUIControl;
  if (!control) return;
  if (DialogLoader* loader = control->node()->GetComponent<DialogLoader>()) loader->Finish();
}

void DialogLoader::MakeRow(std::size_t index) {
  done_[index] = true;
  UIControl* control = control_.get();
  engine::Node* canvas = control ? control->DialogCanvas() : nullptr;
  if (!canvas) return;
  const DialogRow& row = MainSceneDialogs()[index];
  engine::Node* n = engine::Template::Instantiate(std::string("Prefabs/") + row.templateName, canvas);
  UIDialog* d = row.fill(*control, n);
  if (!d) {
    engine::Log::Error(std::string("MainScene: no ") + row.typeName + " in Prefabs/" + row.templateName);
    return;
  }
  made_[index] = n;
  // Its drawing place: before the next row made so far, else just after the last one before it.
  int place = -1;
  for (std::size_t j = index + 1; j < made_.size() && place < 0; ++j) {
    if (engine::Node* next = made_[j].get()) place = next->GetSiblingIndex();
  }
  for (std::size_t j = index; j-- > 0 && place < 0;) {
    if (engine::Node* prev = made_[j].get()) place = prev->GetSiblingIndex() + 1;
  }
  if (place >= 0 && place < n->GetSiblingIndex()) n->SetSiblingIndex(place);
  // Hidden until shown: a row without a slot at once, the others by the controller's start (or here,
  // once it has run).
  if (!row.get || started_) d->Close(false);
}
