// A main-scene stand-in for the daily challenge and achievement tests: a "Canvas" with the screen
// controller, the game screen, the calendar, the older daily screen, the achievements screen and its tip
// made from their real templates, plain dialogs standing for the home screen and the video tips, and a
// fixed local date. One per test.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/platform/LocalClock.h"
#include "engine/platform/PlatformInfo.h"
#include "engine/scene/Template.h"
#include "game/audio/AudioComponents.h"
#include "game/board/BoardComponents.h"
#include "game/board/UIGame.h"
#include "game/port/ServicesPort.h"
#include "game/progress/DataDailyChallenge.h"
#include "game/progress/DataGameUser.h"
#include "game/progress/ProgressComponents.h"
#include "game/screens/DailyScreensComponents.h"
#include "game/screens/UIAchievement.h"
#include "game/screens/UIControl.h"
#include "game/screens/UIDaily.h"
#include "game/screens/UIDailyChallenge.h"
#include "game/screens/UIDailyItem.h"
#include "game/screens/UITipAchievement.h"
#include "game/screens/UITipGetGift.h"
#include "game/screens/UITipSolved.h"
#include "game/screens/UITipVideoOpen.h"
#include "game/screens/UITipVideoUnavailable.h"
#include "game/ui/DialogPlatform.h"
#include "game/ui/RegisterUIComponents.h"
#include "tests/support/TestHost.h"
#include "tests/support/TestServicesPort.h"

class DailyFixture : public ::testing::Test {
 protected:
  DailyFixture() { SetToday(2026, 12, 22); }
  ~DailyFixture() override {
    ServicesPort::Install(nullptr);
    DialogPlatform::SetIsAndroid(nullptr);
  }

  static void SetToday(int year, int month, int day) {
    engine::LocalClock::Shared().SetFixed(year, month, day, 10, 0, 0);
  }

  // Builds the scene; call after the date is set (the calendar store reads it when first used).
  void Build() {
    RegisterUIComponents();
    RegisterProgressComponents();
    RegisterAudioComponents();
    RegisterBoardComponents();
    RegisterDailyScreensComponents();
    canvas = host.scene().CreateRoot("Canvas");
    control = canvas->AddComponent<UIControl>();
    home = Plain("UIHome");
    control->uigame = Make<UIGame>("UIGame");
    control->uiDailyChallenge = calendar = Make<UIDailyChallenge>("UIDailyChallenge");
    control->uiDaily = Make<UIDaily>("UIDaily");
    control->uiAchievement = achievements = Make<UIAchievement>("UIAchievement");
    control->uiTipAchievement = Make<UITipAchievement>("UITipAchievement");
    auto* unavailable = Plain<UITipVideoUnavailable>("UITipVideoUnavailable");
    auto* opening = Plain<UITipVideoOpen>("UITipVideoOpen");
    control->uiTipVideoUnavailable = unavailable;
    control->uiTipVideoOpen = opening;
    videoUnavailable = unavailable;
    videoOpen = opening;
    control->uiTipSolved = Plain<UITipSolved>("UITipSolved");
    for (UIDialog* d : {static_cast<UIDialog*>(control->uigame.get()), static_cast<UIDialog*>(calendar),
                        static_cast<UIDialog*>(control->uiDaily.get()), static_cast<UIDialog*>(achievements),
                        static_cast<UIDialog*>(control->uiTipAchievement.get())}) {
      ASSERT_NE(d, nullptr);
      d->Close(false);
    }
    home->Show(false);
    host.RunFrames(2);
  }

  template <class T>
  T* Make(const std::string& name) {
    engine::Node* n = engine::Template::Instantiate("Prefabs/" + name, canvas);
    return n ? n->GetComponent<T>() : nullptr;
  }
  template <class T = UIDialog>
  T* Plain(const std::string& name) {
    engine::Node* n = canvas->AddChild(name);
    T* d = n->AddComponent<T>();
    n->SetActive(false);
    return d;
  }

  // What the home screen's Daily button does: the calendar in daily kind, as the home screen's son.
  void OpenCalendarFromHome() {
    control->gameMode = Define::GameMode::daily;
    home->SetSonDialog(calendar);
    home->Close(true);
    host.RunSeconds(0.6);
  }

  // Cells showing a day of the month drawn, in grid order.
  std::vector<UIDailyItem*> Shown() {
    std::vector<UIDailyItem*> out;
    for (auto& ref : calendar->dayList)
      if (UIDailyItem* c = ref.get(); c && c->mDay->activeSelf()) out.push_back(c);
    return out;
  }
  UIDailyItem* CellOfDay(int day) {
    for (UIDailyItem* c : Shown())
      if (c->date.day == day) return c;
    return nullptr;
  }
  static std::string Text(const engine::Ref<engine::Node>& n) {
    return n && n->text ? n->text->text : "<none>";
  }
  static bool Active(const engine::Ref<engine::Node>& n) { return n && n->activeInHierarchy(); }
  UITipGetGift* Gift() { return control->uiTipGetGift.get(); }
  int Hints() { return DataGameUser::Instance()->GetDataGameUser().Hints; }

  testing_support::TestHost host;
  engine::Node* canvas = nullptr;
  UIControl* control = nullptr;
  UIDialog* home = nullptr;
  UIDailyChallenge* calendar = nullptr;
  UIAchievement* achievements = nullptr;
  UIDialog* videoUnavailable = nullptr;
  UIDialog* videoOpen = nullptr;
};
