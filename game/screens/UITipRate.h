// The game's rate dialog, shown by the win flow when the rate controller asks for it: five star toggles
// (turning one on rates with that many stars 0.1 s later and closes) and a close button (marks the app
// rated without a number). Either way the win flow's click callback runs. An ordinary dialog held by the
// screen controller. Main thread.
#pragma once

#include <functional>
#include <vector>

#include "engine/routine/Routine.h"
#include "game/ui/UIDialog.h"

class UITipRate : public UIDialog {
  ENGINE_COMPONENT(UITipRate, "UITipRate")

 public:
  static constexpr float kRateDelay = 0.1f;

  std::vector<engine::Ref<engine::Node>> mStars;
  bool init = false;
  std::function<void()> onClickCallback;

  void Init();
  void SetClickCallback(std::function<void()> cb) { onClickCallback = std::move(cb); }
  void StarOne(bool ison);
  void StarTow(bool ison);
  void StarThree(bool ison);
  void StarFour(bool ison);
  void StarFive(bool ison);
  void StarMark(int num);
  void CloseDialog();
  // The back key closes as the close button does, so the win goes on to its score dialog.
  void DoClose() override;

  void Bind(engine::FieldBinder& binder) override;
  void Awake() override;

 protected:
  void BeforeShow() override;
  bool OnUIEvent(std::string_view name) override;

 private:
  engine::Routine RateLater(int num);
  void RunCallback();
};
