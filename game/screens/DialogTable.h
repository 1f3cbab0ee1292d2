// The one table of the main scene's screens and dialogs, in drawing order (screens first, then tips):
// each row names its class, its template, its slot in the screen controller (its own, reached through
// UIControl::Dialog<T>() and Show<T>(), or a named member) and whether the first screen needs it. A new
// dialog is its class, its template and one row here. BuildMainScene makes the scene from it (through
// DialogLoader), RegisterScreenComponents registers its classes and the controller's close-all walk runs over
// it. Constant; read on the main thread.
#pragma once

#include <span>
#include <string_view>

class UIControl;
class UIDialog;

namespace engine {
class Node;
}

struct DialogRow {
  // The template "Prefabs/<templateName>" and the class of its root component.
  const char* templateName;
  const char* typeName;
  // Registers the class for templates.
  void (*registerType)();
  // Puts the row's component of `made` (null when `made` is null or has none) into its slot and
  // returns it.
  UIDialog* (*fill)(UIControl& control, engine::Node* made);
  // The dialog in the row's slot; null when the slot is empty. Null for a row without a slot: such a
  // dialog is closed as soon as it is made and the close-all walk leaves it alone.
  UIDialog* (*get)(const UIControl& control);
  // Made with the scene because the first screen (the home screen and what its first show opens)
  // needs it; the other rows may wait for the idle frames after it.
  bool firstScreen = false;
};

std::span<const DialogRow> MainSceneDialogs();
// The row of the class named `typeName`; null when the table has none.
const DialogRow* FindDialogRow(std::string_view typeName);
