#include "game/screens/DialogTable.h"

#include <type_traits>

#include "engine/scene/ComponentRegistry.h"
#include "game/board/UIGame.h"
#include "game/board/UIShuffle.h"
#include "game/screens/UIAchievement.h"
#include "game/screens/UIControl.h"
#include "game/screens/UIDaily.h"
#include "game/screens/UIDailyChallenge.h"
#include "game/screens/UIHome.h"
#include "game/screens/UILevel.h"
#include "game/screens/UILogin.h"
#include "game/screens/UIMenu.h"
#include "game/screens/UIOption.h"
#include "game/screens/UITipAchievement.h"
#include "game/screens/UITipDailyLogin.h"
#include "game/screens/UITipLock.h"
#include "game/screens/UITipQuit.h"
#include "game/screens/UITipRate.h"
#include "game/screens/UITipScore.h"
#include "game/screens/UITipShareUnlock.h"
#include "game/screens/UITipSolved.h"
#include "game/screens/UITipTheme.h"
#include "game/screens/UITipTop.h"
#include "game/screens/UITipTopNewAchievement.h"
#include "game/screens/UITipUnlock.h"
#include "game/screens/UITipVideoAddHints.h"
#include "game/screens/UITipVideoOpen.h"
#include "game/screens/UITipVideoUnavailable.h"

namespace {

// The row's own slot in the controller (UIControl::Dialog<T>() and Show<T>() reach it).
// (A class-type template argument is a const object: GCC gives its decltype the const.)
struct OwnSlot {};

// A row of class T made from its template "Prefabs/<T's name>" and kept in Slot: the row's own slot by
// default, a named member of the controller, or none (nullptr).
template <class T, auto Slot = OwnSlot{}>
constexpr DialogRow Row(const char* templateName = T::kTypeName) {
  constexpr bool kOwn = std::is_same_v<std::remove_cv_t<decltype(Slot)>, OwnSlot>;
  constexpr bool kSlotted = !std::is_null_pointer_v<decltype(Slot)>;
  DialogRow row{templateName, T::kTypeName, &engine::ComponentRegistry::Register<T>, nullptr, nullptr, false};
  row.fill = [](UIControl& control, engine::Node* made) -> UIDialog* {
    T* dialog = made ? made->GetComponent<T>() : nullptr;
    if constexpr (kOwn) {
      control.TableSlot(T::kTypeName) = dialog;
    } else if constexpr (kSlotted) {
      control.*Slot = dialog;
    }
    return dialog;
  };
  if constexpr (kOwn) {
    row.get = [](const UIControl& control) -> UIDialog* { return control.TableSlot(T::kTypeName); };
  } else if constexpr (kSlotted) {
    row.get = [](const UIControl& control) -> UIDialog* { return (control.*Slot).get(); };
  }
  return row;
}

// Works on its own copy of the row and returns it, so the mark can be added while the table is a
// constant expression.
constexpr DialogRow FirstScreen(DialogRow row) {
  row.firstScreen = true;
  return row;
}

constexpr DialogRow kDialogs[] = {
    // Screens, back to front. The first screen's rows: the home screen, the login screen under it and
    // the login gift its first show of a new day opens.
    FirstScreen(Row<UILogin, &UIControl::uiLogin>("UILogin")),
    FirstScreen(Row<UIHome, &UIControl::uihome>("UIHome")),
    Row<UIMenu, &UIControl::uimenu>("UIMenu"),
    Row<UILevel, &UIControl::uilevel>("UILevel"),
    Row<UIDaily, &UIControl::uiDaily>("UIDaily"),
    Row<UIDailyChallenge, &UIControl::uiDailyChallenge>("UIDailyChallenge"),
    Row<UIAchievement, &UIControl::uiAchievement>("UIAchievement"),
    Row<UIGame, &UIControl::uigame>("UIGame"),
    // Tips over them.
    Row<UIShuffle, &UIControl::uiShuffle>("UIShuffle"),
    Row<UITipQuit, &UIControl::uitipquit>("UITipQuit"),
    Row<UITipScore, &UIControl::uitipscore>("UITipScore"),
    Row<UITipRate, &UIControl::uiTipRate>("UITipRate"),
    Row<UIOption, &UIControl::uioption>("UIOption"),
    Row<UITipTheme>(),  // no flow opens it; its slot is the row's own
    Row<UITipLock, &UIControl::uiTipLock>("UITipLock"),
    Row<UITipUnlock, &UIControl::uiTipUnlock>("UITipUnlock"),
    Row<UITipVideoAddHints, &UIControl::uiTipVideoAddHints>("UITipVideoAddHints"),
    Row<UITipVideoUnavailable, &UIControl::uiTipVideoUnavailable>("UITipVideoUnavailable"),
    Row<UITipVideoOpen, &UIControl::uiTipVideoOpen>("UITipVideoOpen"),
    Row<UITipShareUnlock, &UIControl::uiTipShareUnlock>("UITipShareUnlock"),
    Row<UITipSolved, &UIControl::uiTipSolved>("UITipSolved"),
    Row<UITipAchievement, &UIControl::uiTipAchievement>("UITipAchievement"),
    FirstScreen(Row<UITipDailyLogin, &UIControl::uiTipDailyLogin>("UITipDailyLogin")),
    Row<UITipTop, &UIControl::uiTipTop>("UITipTop"),
    Row<UITipTopNewAchievement, &UIControl::uiTipTopNewAchievement>("UITipTopNewAchievement"),
};

}  // namespace

// The span points into static storage, so it and references to its rows stay valid for the whole
// run.
std::span<const DialogRow> MainSceneDialogs() {
  return kDialogs;
}

const DialogRow* FindDialogRow(std::string_view typeName) {
  for (const DialogRow& row : kDialogs) {
    if (typeName == row.typeName) return &row;
  }
  return nullptr;
}
