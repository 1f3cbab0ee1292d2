// UIDialog::Create: instancing a dialog template by class. Included at the end of UIDialog.h.
#pragma once

#include "engine/log/Log.h"
#include "engine/scene/Template.h"
#include "game/ui/UIDialog.h"

template <class T>
T* UIDialog::Create(engine::Node* parent, const std::string& templateName) {
  const std::string name = templateName.empty() ? std::string(T::kTypeName) : templateName;
  engine::Node* instance = engine::Template::Instantiate("Prefabs/" + name, parent);
  if (!instance) return nullptr;
  // Instancing attaches under the parent as it stands; then the dialog fills its parent.
  instance->SetLocalPosition({0, 0, 0});
  instance->localScale = {1, 1};
  instance->rect.sizeDelta = {0, 0};
  T* dialog = instance->GetComponent<T>();
  if (!dialog) {
    engine::Log::Error("UIDialog.Create: template 'Prefabs/" + name + "' has no " + T::kTypeName);
    instance->Destroy();
  }
  return dialog;
}
